// A small DevTools-protocol client: starts Debian's Chromium headless with
// the protocol on a pipe, opens pages, evaluates, sends input.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { decodePng } = require('./png');

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  return null;
}

// The bound of a wait for the page, which ends on its event: only a hang
// reaches it.
const HangGuardMs = 120000;

// Every wait is bounded: a promise that fails after ms with what it waited for.
function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([promise, new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms: ${what}`)), ms);
  })]).finally(() => clearTimeout(timer));
}

class Browser {
  static async launch(executable) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pc-chromium-'));
    const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--window-size=1400,1000', 'about:blank'];
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    // Its own process group, so that its helper processes end with it.
    const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    const browser = new Browser(child, profile);
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    let buffer = '';
    child.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    child.stdio[4].on('data', (d) => {
      buffer += d;
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        this.dispatch(JSON.parse(buffer.slice(0, end)));
        buffer = buffer.slice(end + 1);
      }
    });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    this.exited.then(() => {
      for (const { reject } of this.pending.values()) reject(new Error(`the browser ended: ${this.stderr}`));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
    } else if (message.method) {
      for (const listener of this.listeners) listener(message);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = JSON.stringify({ id, method, params, sessionId });
    return withTimeout(new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(message + '\0');
    }), 30000, method);
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    page.targetId = targetId;
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    return page;
  }

  async close() {
    try {
      await withTimeout(this.send('Browser.close'), 5000, 'Browser.close');
    } catch (e) { /* killed below */ }
    try {
      process.kill(-this.child.pid, 'SIGKILL');  // the group of the browser started here
    } catch (e) { /* already gone */ }
    await withTimeout(this.exited, 10000, 'the browser to end').catch(() => {});
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.errors = [];
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.exceptionThrown') this.errors.push(m.params.exceptionDetails.exception?.description
        || m.params.exceptionDetails.text);
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async open(url) {
    const loaded = new Promise((resolve) => this.browser.listeners.push((m) => {
      if (m.sessionId === this.sessionId && m.method === 'Page.loadEventFired') resolve();
    }));
    await this.send('Page.navigate', { url });
    await withTimeout(loaded, 15000, `loading ${url}`);
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls expression until it is true, however long a busy machine takes;
  // only a page that hangs fails it, after HangGuardMs, naming what it
  // waited for. A time given before what (as calls written when each wait
  // had its own limit give it) is no limit.
  async waitFor(expression, ...about) {
    const what = about.find((a) => typeof a === 'string');
    const deadline = Date.now() + HangGuardMs;
    for (;;) {
      if (await this.evaluate(expression)) return;
      if (this.errors.length) throw new Error(`page error: ${this.errors.join('; ')}`);
      if (Date.now() > deadline) throw new Error(`no end after ${HangGuardMs} ms: ${what || expression}`);
      await new Promise((r) => setTimeout(r, 10));
    }
  }

  // A key as the browser's keyboard would give it: key name or one character.
  async press(key) {
    const named = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9, ArrowUp: 38, ArrowDown: 40, ArrowLeft: 37,
      ArrowRight: 39, Home: 36, End: 35, PageUp: 33, PageDown: 34, Insert: 45, Delete: 46 };
    const functionKey = /^F([0-9]+)$/.exec(key);
    const params = key.length === 1
      // A letter's or digit's key code is its capital's; another character's would
      // be a named key's ('.' is 46, Delete).
      ? { key, text: key, unmodifiedText: key, windowsVirtualKeyCode: /[A-Za-z0-9 ]/.test(key) ? key.toUpperCase().charCodeAt(0) : 0 }
      : { key, code: key, windowsVirtualKeyCode: functionKey ? 111 + Number(functionKey[1]) : named[key] };
    if (key === 'Enter') params.text = '\r';
    await this.send('Input.dispatchKeyEvent', { type: params.text ? 'keyDown' : 'rawKeyDown', ...params });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...params });
  }

  async mouseTo(x, y) {
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
  }

  // A click of the left button at the middle of the element, as a mouse gives it.
  async click(selector) {
    const { x, y } = await this.evaluate(`(r => ({ x: r.left + r.width / 2, y: r.top + r.height / 2 }))(
      document.querySelector('${selector}').getBoundingClientRect())`);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
    }
  }

  // A finger: a tap at (x, y), or a drag along points, held at the last.
  async tap(x, y) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  async touchDrag(points) {
    const [first, ...rest] = points;
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first] });
    for (const p of rest) await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
  }
  async touchEnd() {
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // The page at a viewport of width x height CSS pixels, ratio display
  // pixels to one; a mobile one takes touch.
  async viewport(width, height, ratio, mobile) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile });
    await this.send('Emulation.setTouchEmulationEnabled', mobile ? { enabled: true, maxTouchPoints: 5 } : { enabled: false });
  }

  // The bounding box of an element in CSS pixels of the viewport.
  box(selector) {
    return this.evaluate(`(r => ({ left: r.left, top: r.top, width: r.width, height: r.height,
      right: r.right, bottom: r.bottom }))(document.querySelector('${selector}').getBoundingClientRect())`);
  }

  async setFile(selector, file) {
    const { root } = await this.send('DOM.getDocument');
    const { nodeId } = await this.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    await this.send('DOM.setFileInputFiles', { nodeId, files: [file] });
  }

  // The display's pixels where the screen is shown in box (CSS pixels).
  async shownScreen(box) {
    const ratio = await this.evaluate('devicePixelRatio');
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return { ...decodePng(Buffer.from(data, 'base64')), box, ratio };
  }

  // The canvas's pixels as RGB bytes (640 x 480 x 3).
  async canvasRgb() {
    const base64 = await this.evaluate(`(() => {
      const d = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
      const rgb = new Uint8Array(640 * 480 * 3);
      for (let i = 0, j = 0; i < d.length; i += 4, j += 3) { rgb[j] = d[i]; rgb[j + 1] = d[i + 1]; rgb[j + 2] = d[i + 2]; }
      let s = '';
      for (let i = 0; i < rgb.length; i += 8192) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 8192));
      return btoa(s);
    })()`);
    return Buffer.from(base64, 'base64');
  }
}

module.exports = { Browser, findChromium, withTimeout };
