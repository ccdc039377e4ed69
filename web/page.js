// The page's side of the web frontend: runs a program's module on a fresh
// machine, hands it keys, mouse movements, lines and files, shows its screen.
'use strict';

// The programs and their data files, the DOS key codes and the kinds of
// input come from the C++ side (tables.js, made by the build).
const PROGRAMS = Object.fromEntries(PAGE_TABLES.programs.map((p) => [p.name, p.files]));
const { key: KEY, mouse: MOUSE, line: LINE } = PAGE_TABLES.inputs;
// Address parameters and the machine settings they stand for.
const SETTINGS = {
  xms: 'PC_XMS', xms_kb: 'PC_XMS_KB', xms_version: 'PC_XMS_VERSION', xms_revision: 'PC_XMS_REVISION',
  xms_hma: 'PC_XMS_HMA', vesa: 'PC_VESA', vesa_granularity: 'PC_VESA_GRANULARITY', vesa_read_only: 'PC_VESA_READ_ONLY',
  vesa_line_bytes: 'PC_VESA_LINE_BYTES', mouse: 'PC_MOUSE',
};
const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const context = canvas.getContext('2d');
const frame = context.createImageData(640, 480);
const consolePanel = $('console');
for (const p of PAGE_TABLES.programs) $('program').add(new Option(`${p.name}: ${p.text}`, p.name));

// The address: a program to start and the machine's settings. Values are
// checked by the machine itself; unknown names are refused here.
function readAddress() {
  const result = { program: null, env: {}, errors: [] };
  for (const [name, value] of new URLSearchParams(location.search)) {
    if (name === 'program') {
      if (Object.hasOwn(PROGRAMS, value)) result.program = value;
      else result.errors.push(`program=${value}: not a program of this page (${Object.keys(PROGRAMS).join(', ')})`);
    } else if (Object.hasOwn(SETTINGS, name)) {
      result.env[SETTINGS[name]] = value;
    } else {
      result.errors.push(`${name}: not a setting of this machine (${Object.keys(SETTINGS).join(', ')})`);
    }
  }
  return result;
}

const latin1 = (bytes) => String.fromCharCode.apply(null, bytes);
const bytesOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0) & 0xFF);

function dosKey(e) {
  if (e.ctrlKey || e.metaKey || e.altKey) return null;
  if (Object.hasOwn(PAGE_TABLES.keys, e.key)) return PAGE_TABLES.keys[e.key];
  if (e.key.length === 1 && e.key >= ' ' && e.key <= '~') return [e.key.charCodeAt(0), 0];
  return null;
}

// A file name for the emulated disk: its last part, in characters DOS knows.
function diskName(name) {
  const base = name.split(/[\\/]/).pop().replace(/[^A-Za-z0-9._-]/g, '_').slice(-64);
  return /^\.*$/.test(base) ? 'picture.pcx' : base;
}

// Each file and module is fetched once; a failed fetch is forgotten, so that
// Run again tries it anew.
function once(cache, key, load) {
  if (!cache.has(key)) cache.set(key, load().catch((e) => {
    cache.delete(key);
    throw e;
  }));
  return cache.get(key);
}

const fileCache = new Map();
function fetchData(name) {
  return once(fileCache, name, () => fetch(name).then((r) => {
    if (!r.ok) throw new Error(`${name}: ${r.status} ${r.statusText}`);
    return r.arrayBuffer();
  }).then((b) => new Uint8Array(b)));
}

const factories = new Map();
function loadModule(program) {
  return once(factories, program, () => new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = `${program}.js`;
    script.onload = () => resolve(window[`Program_${program}`]);
    script.onerror = () => {
      script.remove();
      reject(new Error(`${program}.js could not be loaded`));
    };
    document.head.appendChild(script);
  }));
}

// One run of one program on a fresh machine (a fresh module instance). The
// module's frontend calls the methods below through Module.page.
class Run {
  constructor(program, env, files) {
    this.program = program;
    this.env = env;
    this.files = files;  // [name, bytes] for the disk
    this.inputs = [];
    this.wake = null;
    this.alive = true;
    this.frames = 0;      // frames shown
    this.waits = 0;       // how many times the program has waited for a key or line
    this.waitingFor = 0;  // KEY, LINE or 0 while it runs
    this.exitStatus = null;
    this.firstLineMs = null;
    this.module = null;
  }

  async start() {
    const [factory, ...data] = await Promise.all(
      [loadModule(this.program), ...PROGRAMS[this.program].map(fetchData)]);
    if (!this.alive) return;
    const disk = PROGRAMS[this.program].map((name, i) => [name, data[i]]).concat(this.files);
    // The factory makes this object the instance's Module.
    this.module = {
      page: this,
      print: (text) => this.alive && this.consoleWrite(bytesOf(text + '\n')),
      printErr: (text) => this.alive && appendConsole(text + '\n', 'stderr'),
      onExit: (status) => this.ended(status),
      onAbort: (what) => this.stopped(what),
      preRun: [(m) => Object.assign(m.ENV, this.env)],
      onRuntimeInitialized: () => { for (const [name, bytes] of disk) this.addFile(name, bytes); },
    };
    await factory(this.module);
  }

  // A file on the emulated disk, by its name and bytes.
  addFile(name, bytes) {
    const m = this.module;
    const text = bytesOf(name + '\0');
    const at = m._malloc(text.length + bytes.length);
    m.HEAPU8.set(text, at);
    m.HEAPU8.set(bytes, at + text.length);
    m._WebAddFile(at, at + text.length, bytes.length);
    m._free(at);
  }

  abandon() {
    this.alive = false;
    this.inputs = [];
  }

  ended(status) {
    this.finish(status, `${this.program} ended with exit status ${status}`);
  }

  // A crash of the module: no exit status, but the run is over all the same.
  stopped(what) {
    if (this.alive) appendConsole(`the program stopped: ${what}\n`, 'stderr');
    this.finish(-1, `${this.program} stopped without an exit status`);
  }

  finish(status, text) {
    if (!this.alive || this.exitStatus !== null) return;
    this.exitStatus = status;
    this.waitingFor = 0;
    setLineInput(false);
    canvas.classList.remove('own-pointer');
    showStatus(text, true);
  }

  // --- called by the module ---
  consoleWrite(bytes) {
    if (!this.alive) return;
    if (this.firstLineMs === null) this.firstLineMs = performance.now();
    appendConsole(latin1(bytes), 'out');
  }
  consoleClear() {
    if (this.alive) consolePanel.textContent = '';
  }
  showFrame(rgba, ownPointer) {
    if (!this.alive) return;
    ++this.frames;
    frame.data.set(rgba);
    context.putImageData(frame, 0, 0);
    canvas.classList.toggle('own-pointer', ownPointer);
  }
  textMode() {
    if (!this.alive) return;
    context.fillStyle = '#000';
    context.fillRect(0, 0, 640, 480);
    canvas.classList.remove('own-pointer');
  }
  takeInput() {
    const input = this.inputs.shift() || null;
    if (input && input.kind === this.waitingFor) this.waitingFor = 0;  // what the program waited for
    return input;
  }
  waiting(kind) {
    ++this.waits;
    this.waitingFor = kind;
    // Keys go to the canvas: it takes the focus unless a control has it.
    const focused = document.activeElement;
    if (kind === LINE) setLineInput(true);
    else if (!focused || focused === document.body || focused === $('line-input')) canvas.focus();
  }
  waitInput() {
    return new Promise((resolve) => { this.wake = resolve; });
  }
  nextFrame() {
    this.waitingFor = 0;
    return new Promise((resolve) => requestAnimationFrame(() => this.alive && resolve()));
  }

  // --- called by the page ---
  give(input) {
    if (!this.alive || this.exitStatus !== null) return;
    const last = this.inputs[this.inputs.length - 1];
    if (input.kind === MOUSE && last && last.kind === MOUSE) this.inputs.pop();  // only the latest position matters
    this.inputs.push(input);
    if (input.kind !== MOUSE || this.waitingFor === KEY) this.resume();
  }
  resume() {
    const wake = this.wake;
    this.wake = null;
    if (wake) wake();
  }
}

// A program's end unwinds its stack with an ExitStatus, also from inside a
// resumed wait: the end is reported through onExit, not as an error.
window.addEventListener('unhandledrejection', (e) => {
  if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault();
});

let current = null;
const address = readAddress();

function appendConsole(text, kind) {
  const span = document.createElement('span');
  span.className = kind;
  span.textContent = text;
  consolePanel.appendChild(span);
  consolePanel.scrollTop = consolePanel.scrollHeight;
}

function showStatus(text, offerAgain) {
  $('status').textContent = text;
  $('start').textContent = offerAgain ? 'Run again' : 'Run';
}

function setLineInput(on) {
  $('line-input').disabled = !on;
  $('line-enter').disabled = !on;
  if (on) $('line-input').focus();
}

function start(program, files = []) {
  if (current) current.abandon();
  consolePanel.textContent = '';
  context.fillStyle = '#000';
  context.fillRect(0, 0, 640, 480);
  setLineInput(false);
  $('program').value = program;
  showStatus(`${program} is running`, false);
  current = new Run(program, address.env, files);
  current.start().catch((e) => {
    appendConsole(`${e.message}\n`, 'stderr');
    showStatus(`${program} could not start`, true);
  });
  canvas.focus();
  return current;
}

// A line for the program: typed at its prompt as if on the keyboard.
function typeLine(text) {
  $('line-input').value = '';
  setLineInput(false);
  current.give({ kind: LINE, bytes: bytesOf(text) });
}

// A picture for pixo: onto the emulated disk, its name typed at the prompt.
// A pixo that is past its prompt (or another program) is started afresh.
function openPicture(name, bytes) {
  const atPrompt = current && current.program === 'pixo' && current.alive && current.waitingFor === LINE;
  if (!atPrompt) start('pixo', bytes ? [[name, bytes]] : []);
  else if (bytes) current.addFile(name, bytes);
  typeLine(name);
}

async function openFile(file) {
  if (!file) return;
  openPicture(diskName(file.name), new Uint8Array(await file.arrayBuffer()));
}

// --- the screen's size: the largest whole scale that fits, in the display's
// own pixels (a page zoomed or on a dense display has several, or a part of
// one, per CSS pixel; a whole scale in CSS pixels would blur there) ---
function fitScreen() {
  const full = document.fullscreenElement === $('screen-box');
  const width = full ? window.innerWidth : Math.max(640, window.innerWidth - 400);
  const height = full ? window.innerHeight : window.innerHeight - 80;
  const ratio = window.devicePixelRatio || 1;
  const scale = Math.max(1, Math.floor(Math.min(width * ratio / 640, height * ratio / 480)));
  canvas.style.width = `${640 * scale / ratio}px`;
  canvas.style.height = `${480 * scale / ratio}px`;
}

// --- events ---
canvas.addEventListener('keydown', (e) => {
  const key = dosKey(e);
  if (!key) return;
  e.preventDefault();  // the page must not scroll, move focus or go back
  if (current) current.give({ kind: KEY, a: key[0], b: key[1] });
});
canvas.addEventListener('mousemove', (e) => {
  if (!current) return;
  const r = canvas.getBoundingClientRect();
  const x = Math.min(639, Math.max(0, Math.floor((e.clientX - r.left) * 640 / r.width)));
  const y = Math.min(479, Math.max(0, Math.floor((e.clientY - r.top) * 480 / r.height)));
  current.give({ kind: MOUSE, a: x, b: y });
});
canvas.addEventListener('mousedown', () => canvas.focus());
$('line').addEventListener('submit', (e) => {
  e.preventDefault();
  if (current && current.waitingFor === LINE) typeLine($('line-input').value);
});
$('start').addEventListener('click', () => start($('program').value));
$('file').addEventListener('change', (e) => {
  openFile(e.target.files[0]);
  e.target.value = '';  // the same file chosen again is a change again
});
for (const button of document.querySelectorAll('.sample')) {
  button.addEventListener('click', () => openPicture(button.dataset.name, null));
}
document.addEventListener('dragover', (e) => {
  e.preventDefault();
  document.body.classList.add('dragging');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
document.addEventListener('drop', (e) => {
  e.preventDefault();
  document.body.classList.remove('dragging');
  openFile(e.dataTransfer.files[0]);
});
$('screenshot').addEventListener('click', () => {
  canvas.toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = `${current ? current.program : 'screen'}-${new Date().toISOString().replace(/[:.]/g, '-')}.png`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }, 'image/png');
});
$('fullscreen').addEventListener('click', () => $('screen-box').requestFullscreen().then(() => canvas.focus()));
// A button's work done, the keys go to the program again (a focused button
// would take Space and Enter as another press, and the arrows not at all).
for (const button of document.querySelectorAll('button')) button.addEventListener('click', () => canvas.focus());
document.addEventListener('fullscreenchange', fitScreen);
window.addEventListener('resize', fitScreen);

// What a test or a person may read off the page.
window.pcPage = {
  state: () => current && {
    program: current.program, waits: current.waits, waitingFor: current.waitingFor,
    frames: current.frames, inputs: current.inputs.length,
    exitStatus: current.exitStatus, firstLineMs: current.firstLineMs,
  },
  consoleText: (kind) => Array.from(consolePanel.children)
    .filter((s) => !kind || s.className === kind).map((s) => s.textContent).join(''),
};

fitScreen();
// Each setting under the address's name and the machine's, which its
// messages use.
const settingsText = Object.entries(SETTINGS)
  .filter(([, machineName]) => machineName in address.env)
  .map(([name, machineName]) => `${name}=${address.env[machineName]} (${machineName})`)
  .join(' ');
$('settings').textContent = settingsText ? `Machine settings from the address: ${settingsText}` : '';
if (address.errors.length) {
  $('errors').hidden = false;
  $('errors').textContent = address.errors.join('\n');
} else if (address.program) {
  start(address.program);
}
