// The page's side of the web frontend: the address, the controls, the
// screen's layout and the keys, mouse and files handed to the run (run.js).
'use strict';

// The programs and their data files, the DOS key codes and the kinds of
// input come from the C++ side (tables.js, made by the build).
const PROGRAMS = Object.fromEntries(PAGE_TABLES.programs.map((p) => [p.name, p.files]));
const { key: KEY, mouse: MOUSE, line: LINE } = PAGE_TABLES.inputs;
// The key row under the screen: each program's keys (tables.js), as label
// and browser key; "any" is a key to go on.
const KEY_LABELS = { ArrowLeft: '←', ArrowUp: '↑', ArrowDown: '↓', ArrowRight: '→', Escape: 'Esc', any: 'any key' };
const KEY_ROWS = Object.fromEntries(PAGE_TABLES.programs.map((p) => [p.name,
  p.keys.map((key) => [Object.hasOwn(KEY_LABELS, key) ? KEY_LABELS[key] : key, key === 'any' ? ' ' : key])]));
// Address parameters and the machine settings they stand for.
const SETTINGS = PAGE_TABLES.settings;
// No setting's value is longer: a longer one in the address is refused
// before it reaches the machine (its bytes, as many as a call's arguments,
// would overflow the call that makes them text; shown whole, it would
// bury the page).
const MAX_SETTING_CHARS = 64;
// A picture larger than the emulated PC's whole memory (1 MB and 15 MB of
// extended memory) cannot be shown; it is refused before it is read.
const MAX_PICTURE_BYTES = 16 * 1024 * 1024;
// A whole number of display pixels per screen pixel is kept while it fills
// at least this share of the largest fit the window allows; a smaller one
// gives way to the exact fit of the screen's room.
const WHOLE_SCALE_SHARE = 0.85;
// What each program is and how it is played, for a first visit (beside
// the chooser's short line of programs.txt).
const HOW_TO_PLAY = {
  velmork: 'Matches lie in a pile; you and the computer take turns to take 1, 2 or 3 of them (the keys 1, 2 and 3). '
    + 'Whoever takes the last match wins. At "Pokracovat? (a/n)" a plays again, n ends.',
  ringdemo: 'Move the mouse, or drag a finger over the screen: the circle follows the pointer and shows its radius. '
    + 'Any key ends it.',
  pixo: 'Open a PCX picture of your own ("Open a PCX…"), drop one on the page or press a sample\'s button '
    + '(krajina.pcx, mozaika.pcx); the arrow keys move it, Esc ends.',
  colortest: 'Four colour gradients, one after the other: each key shows the next.',
};
// A touch screen: the key row is shown and the controls are finger-sized.
const TOUCH_SCREEN = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;

const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const context = canvas.getContext('2d');
const frame = context.createImageData(640, 480);
const consolePanel = $('console');
// The keys go to the screen without scrolling the page or framing the screen.
const focusScreen = () => canvas.focus({ preventScroll: true, focusVisible: false });
for (const p of PAGE_TABLES.programs) $('program').add(new Option(`${p.name}: ${p.text}`, p.name));

// --- the address: a program to start and the machine's settings. Names and
// program names in any case; the values go to the machine as typed, which
// checks them. Unknown names (a tracking parameter, say) are ignored. ---
function readAddress(search) {
  const result = { program: null, settings: [], ignored: [], errors: [] };
  for (const [rawName, value] of new URLSearchParams(search)) {
    const name = rawName.toLowerCase();
    if (name === 'program') {
      const program = value.toLowerCase();
      if (Object.hasOwn(PROGRAMS, program)) result.program = program;
      else result.errors.push(`program=${value}: not a program of this page (${Object.keys(PROGRAMS).join(', ')})`);
    } else if (Object.hasOwn(SETTINGS, name) && value.length > MAX_SETTING_CHARS) {
      result.errors.push(`${name}: a value of ${value.length} characters is longer than any setting ` +
        `(at most ${MAX_SETTING_CHARS}); nothing is started`);
    } else if (Object.hasOwn(SETTINGS, name)) {
      result.settings.push([name, value]);
    } else {
      result.ignored.push(rawName);
    }
  }
  return result;
}

// The machine reads its settings as C strings of bytes: each value goes as
// its UTF-8 bytes, so that the machine sees (and shows) what was typed. A
// NUL cannot be in a C string; it goes as the text \x00, the machine's own
// escape, which no setting accepts either.
function machineValue(text) {
  return latin1(new TextEncoder().encode(text)).replace(/\0/g, '\\x00');
}

function machineEnvironment(settings) {
  const env = {};
  for (const [name, value] of settings) env[SETTINGS[name]] = machineValue(value);
  return env;
}

// The address of what is on the screen: the program and the settings.
function showInAddress(program) {
  const params = new URLSearchParams([['program', program], ...address.settings]);
  history.replaceState(null, '', `${location.pathname}?${params}`);
}

const latin1 = (bytes) => String.fromCharCode.apply(null, bytes);
const bytesOf = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0) & 0xFF);

// A key's DOS code, or null for the browser's own: keys with Ctrl, Alt or
// Meta, and the function keys (F5 reloads).
function dosKey(e) {
  if (e.ctrlKey || e.metaKey || e.altKey || /^F[0-9]+$/.test(e.key)) return null;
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
const fetchData = (name) => once(fileCache, name, () => pageFiles.load(name));

// pixo's sample pictures: fetched onto its disk once chosen or named at its
// prompt, not before.
const SAMPLES = new Set(Array.from(document.querySelectorAll('.sample'), (b) => b.dataset.name));

// A program's module: its script's factory and its wasm, compiled once for
// every run of it.
const factories = new Map();
// The programs whose module and files are all here: they run again with
// nothing fetched, also once the page is outdated.
const inMemory = new Set();
function loadModule(program) {
  return once(factories, program, () => Promise.all([loadScript(program),
    pageFiles.load(`${program}.wasm`).then((bytes) => WebAssembly.compile(bytes))])
    .then(([factory, wasm]) => ({ factory, wasm })));
}

function loadScript(program) {
  return new Promise((resolve, reject) => {
    if (!pageFiles.current()) throw new Error(`${program}.js: not loaded, the page is outdated`);
    const script = document.createElement('script');
    script.src = pageFiles.address(`${program}.js`);
    script.onload = () => {
      pageFiles.arrivedWhole(`${program}.js`);
      resolve(window[`Program_${program}`]);
    };
    script.onerror = () => {
      script.remove();
      reject(new Error(`${program}.js could not be loaded`));
    };
    document.head.appendChild(script);
  });
}

// --- the English of the programs' Czech console lines (messages.txt, which
// also makes the floppy's README): each line as printed, where <n>, <hex>
// and <file> stand for what varies, and the English that fills them in. ---
const PLACEHOLDERS = { '<n>': '(-?\\d+)', '<hex>': '([0-9A-FX ]{4})', '<file>': '(\\S+)' };
const MEANINGS = PAGE_TABLES.messages.map(([programs, line, english]) => ({
  programs: programs.split(','),
  pattern: new RegExp(`^${line.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')
    .replace(/<n>|<hex>|<file>/g, (p) => PLACEHOLDERS[p])}$`),
  parts: line.match(/<n>|<hex>|<file>/g) || [],
  english,
}));

// The English of a console line of program, what varies filled in; null if
// the line is not one of its messages.
function meaningOf(program, line) {
  for (const m of MEANINGS) {
    const found = m.programs.includes(program) && m.pattern.exec(line);
    if (!found) continue;
    const values = {};
    m.parts.forEach((part, i) => { if (!Object.hasOwn(values, part)) values[part] = found[i + 1]; });
    return m.english.replace(/<n>|<hex>|<file>/g, (part) => values[part]);
  }
  return null;
}

// A program's end unwinds its stack with an ExitStatus, also from inside a
// resumed wait: the end is reported through onExit, not as an error.
window.addEventListener('unhandledrejection', (e) => {
  if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault();
});

let current = null;
const address = readAddress(location.search);
const running = () => current !== null && current.running;
pageFiles.whenBytesArrive(() => current && current.showProgress());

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

function showErrors(lines) {
  $('errors').hidden = lines.length === 0;
  $('errors').textContent = lines.join('\n');
  fitScreen();
}

// The line input under the console. At a prompt it takes the keys, without
// moving the page; on a touch screen only once tapped, so that the
// on-screen keyboard comes when the user asks for it, not over the screen.
function setLineInput(on) {
  const input = $('line-input');
  if (!on && document.activeElement === input) focusScreen();
  input.disabled = !on;
  $('line-enter').disabled = !on;
  if (on && !TOUCH_SCREEN) input.focus({ preventScroll: true });
}

// --- what the screen says while no program shows anything on it ---
// A first visit, no program chosen: what each program is and how it is played.
function showIntro() {
  const list = $('intro-programs');
  for (const p of PAGE_TABLES.programs) {
    const name = document.createElement('dt');
    name.textContent = `${p.name}: ${p.text}`;
    const how = document.createElement('dd');
    how.textContent = Object.hasOwn(HOW_TO_PLAY, p.name) ? HOW_TO_PLAY[p.name] : '';
    list.append(name, how);
  }
  $('intro').hidden = false;
  showStatus('Choose a program and press Run', false);
}

// The end of a run, with Run again.
function showEnded(text) {
  $('ended-text').textContent = text;
  $('ended').hidden = false;
}

// A program waiting for a key in text mode (after an error, say).
function showPressKey(shown) {
  $('press-key').hidden = !shown;
  if (current && current.running) showStatus(`${current.program} ${shown ? 'waits for a key' : 'is running'}`, false);
}

function start(program, files = []) {
  if (!pageFiles.current() && !inMemory.has(program)) {
    pageFiles.refused(`run ${program}`);
    return null;
  }
  if (current) current.abandon();
  else if (TOUCH_SCREEN) setKeyRowShown(true);  // the first run: now its keys do something
  showErrors([]);
  consolePanel.textContent = '';
  context.fillStyle = '#000';
  context.fillRect(0, 0, 640, 480);
  for (const id of ['intro', 'ended', 'press-key']) $(id).hidden = true;
  setLineInput(false);
  choose(program);
  showInAddress(program);
  showStatus(`${program} is running`, false);
  const run = new Run(program, machineEnvironment(address.settings), files);
  current = run;
  run.start().catch((e) => {
    if (!run.alive) return;  // another run has the page
    appendConsole(`${e.message}\n`, 'stderr');
    showStatus(`${program} could not start`, true);
    showEnded(`${program} could not start: the console says why.`);
  });
  focusScreen();
  showOverlay();
  return current;
}

// The program in the list and in the key row (the address names it once it runs).
function choose(program) {
  $('program').value = program;
  showKeyRow(program);
}

// A line for the program: typed at its prompt as if on the keyboard.
function typeLine(text) {
  $('line-input').value = '';
  setLineInput(false);
  current.giveLine(text);
}

// A picture for pixo: onto the emulated disk, its name typed at the prompt.
// A pixo that is past its prompt (or another program) is started afresh.
function openPicture(name, bytes) {
  const atPrompt = current && current.program === 'pixo' && current.alive && current.waitingFor === LINE;
  if (!atPrompt && !start('pixo', bytes ? [[name, bytes]] : [])) return;
  if (atPrompt && bytes) current.addFile(name, bytes);
  typeLine(name);
}

async function openFile(file) {
  if (!file) return;
  if (file.size > MAX_PICTURE_BYTES) {
    showErrors([`${file.name}: ${file.size} bytes is more than a picture can have here ` +
      `(${MAX_PICTURE_BYTES} bytes, the emulated PC's whole memory)`]);
    return;
  }
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (e) {
    showErrors([`${file.name}: the file could not be read (${e.message})`]);
    return;
  }
  openPicture(diskName(file.name), bytes);
}

// --- the screen's size. The room is what the layout leaves the screen; in
// it the largest whole number of display pixels per screen pixel (a page
// zoomed or on a dense display has several, or a part of one, per CSS
// pixel) while that fills enough of the largest fit the window allows,
// else the exact fit of the room; both with crisp pixels. The layout is
// the one that gives the larger screen: the controls and the panel beside
// the screen, or above and below it. ---
function screenScale(room, largest, ratio) {
  const fit = Math.min(room.width / 640, room.height / 480);  // CSS pixels per screen pixel
  const whole = Math.floor(fit * ratio);
  return whole >= 1 && whole >= WHOLE_SCALE_SHARE * largest * ratio ? whole / ratio : fit;
}

// The rooms of the layouts, each as the layout leaves it to the screen.
const STAGE_PADDING = 8;  // #stage: 4 on each side
const SIDE_GAP = 8;  // between the screen and the side column (--gap)
// The side column takes what the screen, as high as the window, leaves
// beside it, within these bounds: at least four keys of the key row in a
// row (40 CSS pixels each, 4 apart, and the column's padding).
const SIDE_WIDTH = { least: 184, most: 340 };
const keyRow = () => ($('keys').hidden ? { width: 0, height: 0 }
  : { width: $('keys').offsetWidth, height: $('keys').offsetHeight });
const sideColumn = () => ({ width: $('controls').offsetWidth,
  height: $('controls').offsetHeight + keyRow().height });
const ROOMS = {
  side: (view) => ({ width: view.clientWidth - sideColumn().width - SIDE_GAP - STAGE_PADDING,
    height: view.clientHeight - STAGE_PADDING }),
  stack: (view) => ({ width: view.clientWidth - STAGE_PADDING,
    height: view.clientHeight - $('controls').offsetHeight - keyRow().height - STAGE_PADDING }),
  'full side': (view) => ({ width: view.clientWidth - keyRow().width, height: view.clientHeight }),
  'full stack': (view) => ({ width: view.clientWidth, height: view.clientHeight - keyRow().height }),
};

function setLayout(layout) {
  for (const name of ['side', 'stack', 'full']) document.body.classList.toggle(name, layout.split(' ').includes(name));
}

// The side column's width (--side) for this window.
function setSideWidth(view) {
  const beside = view.clientWidth - (view.clientHeight - STAGE_PADDING) * 640 / 480 - SIDE_GAP - STAGE_PADDING;
  const width = Math.round(Math.min(SIDE_WIDTH.most, Math.max(SIDE_WIDTH.least, beside)));
  document.body.style.setProperty('--side', `${width}px`);
}

function fitScreen() {
  const view = document.documentElement;
  const ratio = window.devicePixelRatio || 1;
  const full = document.fullscreenElement === document.documentElement;
  const largest = Math.min(view.clientWidth / 640, view.clientHeight / 480);
  let best = null;
  $('keys').style.width = '';
  setSideWidth(view);
  for (const layout of full ? ['full side', 'full stack'] : ['side', 'stack']) {
    setLayout(layout);
    // A side column taller than the window would cut its key row off.
    if (layout === 'side' && sideColumn().height > view.clientHeight) continue;
    const scale = screenScale(ROOMS[layout](view), largest, ratio);
    if (!best || scale > best.scale) best = { layout, scale };
  }
  setLayout(best.layout);
  // Whole display pixels, so that every edge of the screen is crisp.
  const width = Math.round(640 * best.scale * ratio) / ratio, height = Math.round(480 * best.scale * ratio) / ratio;
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
  $('keys').style.width = best.layout === 'stack' || best.layout === 'full stack' ? `${width}px` : '';
}

// --- the key row: shown on touch devices, and on others by the Keys button ---
function showKeyRow(program) {
  const row = $('keys');
  row.textContent = '';
  for (const [label, key] of KEY_ROWS[program]) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.dataset.key = key;
    row.appendChild(button);
  }
}

function setKeyRowShown(shown) {
  $('keys').hidden = !shown;
  $('keys-shown').setAttribute('aria-pressed', String(shown));
  fitScreen();
}

// A key of the row: the program gets it as it would from the keyboard.
function pressRowKey(e) {
  const button = e.target.closest('button');
  if (button) giveKey(button.dataset.key);
}

// A key by the browser's name, as if typed.
function giveKey(name) {
  if (!running()) return;
  const key = dosKey({ key: name });
  current.give({ kind: KEY, a: key[0], b: key[1] });
}

// --- keys: while a program runs, every key typed on the page is the
// program's, except in the page's own text inputs and the browser's
// shortcuts (keys with Ctrl, Alt or Meta, the function keys). At a line
// prompt the keys go into the line input. ---
function isTextInput(element) {
  return element instanceof HTMLInputElement && element.type !== 'file';
}

function keyDown(e) {
  if (!running() || isTextInput(e.target)) return;
  const key = dosKey(e);
  if (!key) return;
  if (current.waitingFor === LINE && !$('line-input').disabled) {
    $('line-input').focus({ preventScroll: true });  // the key goes on into the input
    return;
  }
  e.preventDefault();  // the page must not scroll, move focus or go back
  current.give({ kind: KEY, a: key[0], b: key[1] });
}

// The browser gives keys to a page only once it has the focus: until then
// the screen asks for a tap or a key.
function showOverlay() {
  $('overlay').hidden = !running() || document.hasFocus();
}

// A pointer over the screen (a mouse, or a finger dragged) moves the mouse.
function pointerMoved(e) {
  if (!current) return;
  const r = canvas.getBoundingClientRect();
  const x = Math.min(639, Math.max(0, Math.floor((e.clientX - r.left) * 640 / r.width)));
  const y = Math.min(479, Math.max(0, Math.floor((e.clientY - r.top) * 480 / r.height)));
  current.give({ kind: MOUSE, a: x, b: y });
}

// --- events ---
document.addEventListener('keydown', keyDown);
canvas.addEventListener('pointermove', pointerMoved);
canvas.addEventListener('pointerdown', (e) => {
  pointerMoved(e);
  focusScreen();
});
$('keys').addEventListener('click', pressRowKey);
$('keys-shown').addEventListener('click', () => setKeyRowShown($('keys').hidden));
window.addEventListener('focus', showOverlay);
window.addEventListener('blur', showOverlay);
$('line').addEventListener('submit', (e) => {
  e.preventDefault();
  if (current && current.waitingFor === LINE) typeLine($('line-input').value);
});
$('program').addEventListener('change', () => choose($('program').value));
$('start').addEventListener('click', () => start($('program').value));
$('run-again').addEventListener('click', () => start(current.program));
// Over a black screen any key goes on: a tap here gives the program one.
$('press-key').addEventListener('click', () => giveKey(' '));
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
$('fullscreen').hidden = !document.fullscreenEnabled;
// In full screen Esc is pixo's too (a long press still leaves), where the
// browser lets a page have it.
$('fullscreen').addEventListener('click', () => document.documentElement.requestFullscreen().then(() => {
  if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
  focusScreen();
}));
// A button's work done, the keys go to the program again (a focused button
// would take Space and Enter as another press).
for (const button of document.querySelectorAll('button')) button.addEventListener('click', focusScreen);
document.addEventListener('fullscreenchange', fitScreen);
window.addEventListener('resize', fitScreen);
// The page's width changes without a resize too: its scroll bar's room is
// kept (page.css) only once the page is laid out.
new ResizeObserver(fitScreen).observe(document.documentElement);

// What a test or a person may read off the page.
window.pcPage = {
  state: () => current && {
    program: current.program, waits: current.waits, waitingFor: current.waitingFor,
    frames: current.frames, painted: current.painted, inputs: current.inputs.length, wakes: current.wakes,
    rests: current.rests,
    exitStatus: current.exitStatus, firstLineMs: current.firstLineMs,
  },
  consoleText: (kinds) => Array.from(consolePanel.children)  // kinds: one, several or all
    .filter((s) => !kinds || [].concat(kinds).includes(s.className)).map((s) => s.textContent).join(''),
};

document.body.classList.toggle('touch', TOUCH_SCREEN);
showKeyRow(address.program || $('program').value);
// On a touch screen the key row comes with the first run.
setKeyRowShown(TOUCH_SCREEN && address.program !== null);
// Each setting under the address's name and the machine's, which its
// messages use.
const settingsText = address.settings.map(([name, value]) => `${name}=${value} (${SETTINGS[name]})`).join(' ');
$('settings').textContent = settingsText ? `Machine settings from the address: ${settingsText}` : '';
if (address.ignored.length) $('notes').textContent = `Not settings of this page, ignored: ${address.ignored.join(', ')}`;
if (address.errors.length) showErrors(address.errors);
else if (address.program) start(address.program);
if (!current) showIntro();
