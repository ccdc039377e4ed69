// A run of a program on the page: its module on a fresh machine, handed
// keys, lines and files; loaded before page.js, whose views it draws on.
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
    this.painted = 0;     // of them, those whose pixels were painted (a changed picture)
    this.wakes = 0;       // times the program was resumed after a wait, a frame or a rest
    this.rests = 0;       // times a program polling for keys rested between answers
    this.graphics = false;  // the screen shows graphics (else the console has the program's text)
    this.ownPointer = false;  // the program has a mouse event routine (it draws its pointer)
    this.waits = 0;       // how many times the program has waited for a key or line
    this.waitingFor = 0;  // KEY, LINE or 0 while it runs
    this.exitStatus = null;
    this.firstLineMs = null;
    this.note = '';       // shown below the program's next console line
    this.partLine = '';   // the console line written so far
    this.module = null;
    this.loading = [];    // the files still to come, shown with their bytes
    this.disk = new Set();     // the names on its disk, in lower case as DOS matches them
    this.initialized = false;  // the module's runtime, which takes the disk's files
    this.arriving = new Map();  // samples being fetched onto the disk
  }

  async start() {
    const names = PROGRAMS[this.program].filter((name) => !SAMPLES.has(name));
    this.loadingAlso(`${this.program}.js`, `${this.program}.wasm`, ...names);
    const [{ factory, wasm }, ...data] = await Promise.all([loadModule(this.program), ...names.map(fetchData)])
      .catch((e) => {
        this.loading = [];  // the line says why it could not start, no longer what is loading
        throw e;
      });
    if (!this.alive) return;
    this.loaded(`${this.program}.js`, `${this.program}.wasm`, ...names);
    inMemory.add(this.program);
    const disk = names.map((name, i) => [name, data[i]]);
    // The factory makes this object the instance's Module.
    this.module = {
      page: this,
      print: (text) => this.alive && this.consoleWrite(bytesOf(text + '\n')),
      printErr: (text) => this.alive && appendConsole(text + '\n', 'stderr'),
      onExit: (status) => this.ended(status),
      onAbort: (what) => this.stopped(what),
      preRun: [(m) => Object.assign(m.ENV, this.env)],
      onRuntimeInitialized: () => {
        this.initialized = true;
        for (const [name, bytes] of disk.concat(this.files)) this.addFile(name, bytes);
      },
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm),
          (e) => this.stopped(e.message));
        return {};
      },
    };
    await factory(this.module);
  }

  // The files of the run still to come: the progress line shows their
  // bytes until they are all here.
  loadingAlso(...names) {
    this.loading.push(...names);
    this.showProgress();
  }
  loaded(...names) {
    this.loading = this.loading.filter((name) => !names.includes(name));
    if (this.loading.length) this.showProgress();
    else if (this.running && current === this) showStatus(`${this.program} is running`, false);
  }
  showProgress() {
    if (!this.running || current !== this || !this.loading.length) return;
    const { done, total } = pageFiles.progress(this.loading);
    const kb = (bytes) => Math.round(bytes / 1024);
    showStatus(`${this.program} is loading: ${kb(done)} of ${kb(total)} KB`, false);
  }

  // A line for the program. One naming a sample not yet on the disk (in
  // any case, as DOS finds it) waits until the sample is fetched onto it.
  giveLine(text) {
    const line = { kind: LINE, bytes: bytesOf(text) };
    const sample = text.toLowerCase();
    if (!SAMPLES.has(sample) || this.disk.has(sample) || this.files.some(([name]) => name.toLowerCase() === sample)) {
      this.give(line);
      return;
    }
    if (!this.arriving.has(sample)) this.arriving.set(sample, this.fetchSample(sample));
    this.arriving.get(sample).then(() => this.give(line));
  }
  fetchSample(sample) {
    this.loadingAlso(sample);
    return fetchData(sample).then((bytes) => {
      if (!this.alive) return;
      if (this.initialized) this.addFile(sample, bytes);
      else this.files.push([sample, bytes]);
    }, (e) => {
      if (!pageFiles.current()) pageFiles.refused(`open ${sample}`);
      else if (this.alive) appendConsole(`${e.message}\n`, 'stderr');
    }).finally(() => {
      this.arriving.delete(sample);
      this.loaded(sample);
    });
  }

  // A file on the emulated disk, by its name and bytes.
  addFile(name, bytes) {
    this.disk.add(name.toLowerCase());
    const m = this.module;
    const text = bytesOf(name + '\0');
    const at = m._malloc(text.length + bytes.length);
    m.HEAPU8.set(text, at);
    m.HEAPU8.set(bytes, at + text.length);
    m._WebAddFile(at, at + text.length, bytes.length);
    m._free(at);
  }

  get running() {
    return this.alive && this.exitStatus === null;
  }

  abandon() {
    this.alive = false;
    this.inputs = [];
    this.wake = null;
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
    showOverlay();
    showEnded(status === 0 ? `${this.program} has ended.`
      : status < 0 ? `${this.program} stopped without an exit status: the console says why.`
        : `${this.program} ended with exit status ${status}: the console says why.`);
    showPressKey(false);
  }

  // --- called by the module ---
  consoleWrite(bytes) {
    if (!this.alive) return;
    if (this.firstLineMs === null) this.firstLineMs = performance.now();
    // Each whole line is followed by its English, if it is a message, and
    // the page's note.
    for (const piece of latin1(bytes).split(/(?<=\n)/)) {
      appendConsole(piece, 'out');
      if (!piece.endsWith('\n')) {
        this.partLine += piece;
        continue;
      }
      const meaning = meaningOf(this.program, this.partLine + piece.slice(0, -1));
      this.partLine = '';
      if (meaning) appendConsole(`→ ${meaning}\n`, 'meaning');
      if (this.note) {
        appendConsole(`${this.note}\n`, 'note');
        this.note = '';
      }
    }
  }
  noteBelowNextLine(bytes) {
    if (this.alive) this.note = latin1(bytes);
  }
  consoleClear() {
    if (!this.alive) return;
    consolePanel.textContent = '';
    this.partLine = '';
  }
  showFrame(rgba, ownPointer) {  // rgba null: the same picture as the last
    if (!this.alive) return;
    ++this.frames;
    this.graphics = true;
    this.ownPointer = ownPointer;
    if (rgba) {
      ++this.painted;
      frame.data.set(rgba);
      context.putImageData(frame, 0, 0);
    }
    canvas.classList.toggle('own-pointer', ownPointer);
  }
  textMode() {
    if (!this.alive) return;
    this.graphics = false;
    this.ownPointer = false;
    context.fillStyle = '#000';
    context.fillRect(0, 0, 640, 480);
    canvas.classList.remove('own-pointer');
  }
  takeInput() {
    const input = this.inputs.shift() || null;
    if (input && input.kind === this.waitingFor) {  // what the program waited for
      this.waitingFor = 0;
      showPressKey(false);
    }
    if (input && input.kind === LINE) setLineInput(false);  // also a line given before the prompt
    return input;
  }
  waiting(kind) {
    ++this.waits;
    this.waitingFor = kind;
    if (kind === LINE) setLineInput(true);
    // A key asked for over a black screen: the console says why.
    if (kind === KEY && !this.graphics) showPressKey(true);
  }
  waitInput() {
    return new Promise((resolve) => { this.wake = resolve; });
  }
  nextFrame() {
    this.waitingFor = 0;
    return new Promise((resolve) => requestAnimationFrame(() => {
      if (!this.alive) return;
      ++this.wakes;
      resolve();
    }));
  }
  // A program polling for keys with nothing happening: its next answer
  // comes after ms, or sooner with a key or a movement.
  rest(ms) {
    this.waitingFor = 0;
    ++this.rests;
    return new Promise((resolve) => {
      const timer = setTimeout(() => this.resume(), ms);
      this.wake = () => {
        clearTimeout(timer);
        resolve();
      };
    });
  }

  // --- called by the page ---
  give(input) {
    if (!this.running) return;
    const last = this.inputs[this.inputs.length - 1];
    if (input.kind === MOUSE && last && last.kind === MOUSE) this.inputs.pop();  // only the latest position matters
    this.inputs.push(input);
    // A movement wakes only a program that draws its pointer; any other
    // takes it at its next wake.
    if (input.kind !== MOUSE || this.ownPointer) this.resume();
  }
  resume() {
    const wake = this.wake;
    this.wake = null;
    if (!wake) return;
    ++this.wakes;
    wake();
  }
}
