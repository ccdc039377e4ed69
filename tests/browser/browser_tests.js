// The page in a real Chromium: each program driven with keys, lines, files
// and mouse movements, its canvas and console compared with headless runs.
// node browser_tests.js <case> <site folder> <host program folder> <data folder>
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const vm = require('vm');
const { Browser, findChromium } = require('./cdp');
const { readPng } = require('./png');
const { serve } = require('../../tools/web/serve_web');

const SKIP = 77;
const [caseName, site, hostBin, dataDir] = process.argv.slice(2).map((a, i) => (i ? path.resolve(a) : a));
// The kinds of input as the page has them from the C++ side (set once the
// page is known to be built).
let KEY, LINE;

// The site's tables.js, which the web build makes from the C++ side.
function pageTables() {
  const text = fs.readFileSync(path.join(site, 'tables.js'), 'utf8');
  return vm.runInNewContext(`${text}; PAGE_TABLES`);
}

// --- the headless run of the same program: transcript, snapshots, status ---
function hostRun(program, events, env = {}, cwd = dataDir) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pc-web-host-'));
  const script = events.map((e) => `${e.kind} ${e.arg}`).join('\n') + '\n';
  fs.writeFileSync(path.join(work, 'script.txt'), script);
  const r = spawnSync(path.join(hostBin, program), [], {
    cwd, encoding: 'latin1', timeout: 60000,
    env: { ...process.env, ...env, PC_SCRIPT: path.join(work, 'script.txt'), PC_SNAPSHOTS: work },
  });
  const snapshots = new Map();
  for (const f of fs.readdirSync(work)) {
    if (f.endsWith('.png')) snapshots.set(Number(f.slice(0, 4)), readPng(path.join(work, f)).rgb);
  }
  fs.rmSync(work, { recursive: true, force: true });
  if (r.error) throw new Error(`the headless ${program} did not run: ${r.error.message}`);
  return { out: r.stdout, err: r.stderr, status: r.status, snapshots };
}

// The browser's key for a script key event.
function browserKey(e) {
  const names = { esc: 'Escape', enter: 'Enter', space: ' ', tab: 'Tab', backspace: 'Backspace', up: 'ArrowUp',
    down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight' };
  return names[e.arg] || e.arg;
}

function differentPixels(a, b) {
  let count = 0, first = -1;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      if (first < 0) first = i / 3;
      ++count;
    }
  }
  return count === 0 ? null : `${count} pixels differ, the first at (${first % 640}, ${Math.floor(first / 640)})`;
}

// The screen as shown at another size, scaled back: each of its pixels is
// shown at its middle. The browser's rounding to display pixels may move a
// row or column of them by one display pixel, so the display pixels on
// either side of the middle count too; a blur or a wrong place does not pass.
function differentShown(shown, screen) {
  const { box, ratio, width, rgb } = shown;
  let count = 0, first = null;
  for (let y = 0; y < 480; ++y) {
    const sy = (box.top + (y + 0.5) * box.height / 480) * ratio;
    for (let x = 0; x < 640; ++x) {
      const sx = (box.left + (x + 0.5) * box.width / 640) * ratio;
      const at = (y * 640 + x) * 3;
      const same = (dx, dy) => {
        const s = (Math.floor(sy + dy) * width + Math.floor(sx + dx)) * 3;
        return rgb[s] === screen[at] && rgb[s + 1] === screen[at + 1] && rgb[s + 2] === screen[at + 2];
      };
      if (!(same(0, 0) || same(-1, 0) || same(1, 0) || same(0, -1) || same(0, 1))) {
        if (!first) first = `(${x}, ${y})`;
        ++count;
      }
    }
  }
  return count === 0 ? null : `${count} pixels differ, the first at ${first}`;
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// The service worker's version and its list of the site's files.
function workerList(folder) {
  const text = fs.readFileSync(path.join(folder, 'sw.js'), 'latin1');
  return { version: /const VERSION = '(\w+)'/.exec(text)[1],
    files: Array.from(text.matchAll(/\['([^']+)', '[0-9a-f]{64}'\]/g), (m) => m[1]) };
}

const state = (page) => page.evaluate('window.pcPage.state()');
const stdoutText = (page) => page.evaluate("window.pcPage.consoleText('out')");
const stderrText = (page) => page.evaluate("window.pcPage.consoleText('stderr')");

// Plays events on the page as the script played them headless: at each wait
// for a key or a line the canvas equals that moment's snapshot and the
// console is the transcript so far; at the end transcript and status agree.
async function playSession(page, query, program, events, env = {}, start = null, press = pressKey) {
  const host = hostRun(program, events, env);
  if (start) await start();
  else await page.open(`${baseUrl}?${query}`);
  let n = 0;
  for (const e of events) {
    ++n;
    const kind = e.kind === 'line' ? LINE : KEY;
    await page.waitFor(`(s => s && s.waits === ${n} && s.waitingFor === ${kind})(window.pcPage.state())`,
      `${program} to wait for event ${n} (${e.kind} ${e.arg})`);
    if (host.snapshots.has(n)) {
      const diff = differentPixels(await page.canvasRgb(), host.snapshots.get(n));
      check(diff === null, `${program}, event ${n} (${e.kind} ${e.arg}): the canvas is not the snapshot: ${diff}`);
    }
    const shown = await stdoutText(page);
    check(host.out.startsWith(shown), `${program}, event ${n}: the console shows\n${shown}\nbut the transcript is\n${host.out}`);
    if (e.kind === 'line') {
      await page.evaluate(`document.getElementById('line-input').focus()`);
      for (const c of e.arg) await page.press(c);
      await page.press('Enter');
    } else await press(page, e);
  }
  await page.waitFor('(s => s.exitStatus !== null)(window.pcPage.state())', `${program} to end`);
  const s = await state(page);
  check(s.exitStatus === host.status, `${program}: exit status ${s.exitStatus}, headless ${host.status}`);
  const shown = await page.evaluate("document.getElementById('status').textContent");
  check(shown === `${program} ended with exit status ${host.status}`, `${program}: the page says "${shown}"`);
  check(await stdoutText(page) === host.out, `${program}: console\n${await stdoutText(page)}\nheadless\n${host.out}`);
  check(await stderrText(page) === host.err, `${program}: stderr lines\n${await stderrText(page)}\nheadless\n${host.err}`);
  check(page.errors.length === 0, `page errors: ${page.errors.join('; ')}`);
  return host;
}

const pressKey = (page, e) => page.press(browserKey(e));

// A tap on the key row's button for a script key event.
async function tapRowKey(page, e) {
  const key = browserKey(e);
  const at = await page.evaluate(`(b => b && (r => ({ x: r.left + r.width / 2, y: r.top + r.height / 2 }))(
    b.getBoundingClientRect()))(Array.from(document.querySelectorAll('#keys button'))
    .find((b) => b.dataset.key === ${JSON.stringify(key)}))`);
  check(at, `the key row has no key ${key}`);
  await page.tap(at.x, at.y);
}

const keys = (text) => text.split(' ').map((arg) => ({ kind: 'key', arg }));

// A PCX header with 3 planes of 8 bits: a 24-bit picture, 2 x 2.
function twentyFourBitPcx() {
  const header = Buffer.alloc(128);
  header[0] = 10, header[1] = 5, header[2] = 1, header[3] = 8;
  header.writeUInt16LE(1, 8), header.writeUInt16LE(1, 10);
  header[65] = 3, header.writeUInt16LE(2, 66);
  return Buffer.concat([header, Buffer.alloc(12, 0x40)]);
}

// ringdemo at rest after a movement to (x, y): the movement taken and two
// frames drawn after it, the canvas equal to the headless screen there.
async function ringdemoAtRest(page, x, y) {
  const frames = (await state(page)).frames;
  await page.waitFor(`(s => s.inputs === 0 && s.frames >= ${frames + 2})(window.pcPage.state())`,
    `ringdemo to draw the pointer at (${x}, ${y})`);
  const host = hostRun('ringdemo', [{ kind: 'mouse', arg: `${x} ${y}` }, { kind: 'idle', arg: 1 },
    { kind: 'key', arg: 'x' }]);
  const diff = differentPixels(await page.canvasRgb(), host.snapshots.get(1));
  check(diff === null, `ringdemo at (${x}, ${y}): the canvas is not the headless screen: ${diff}`);
}

const sessionCases = {
  // The page has its programs and keys from the C++ side: the chooser offers
  // the programs of programs.txt in its order, and every key of the C++ key
  // table reaches the program as its DOS code, a key outside it not at all.
  async tables(page) {
    const source = path.dirname(dataDir);
    const programs = fs.readFileSync(path.join(source, 'programs.txt'), 'latin1').split('\n')
      .filter((l) => /^[^# ]/.test(l)).map((l) => l.split(/ +/)[0]);
    const keyTable = fs.readFileSync(path.join(source, 'pc/emu/frontend/dos_keys.h'), 'latin1');
    const keys = Array.from(keyTable.matchAll(/\{"(\w+)", \{(\d+), (\d+)\}\}/g), (m) => [m[1], +m[2], +m[3]]);
    check(keys.length >= 20, `the key table read from dos_keys.h has ${keys.length} keys`);

    await page.open(`${baseUrl}?program=colortest`);
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 'colortest to wait for a key');
    const offered = await page.evaluate("Array.from(document.getElementById('program').options, (o) => o.value).join(' ')");
    check(offered === programs.join(' '), `the chooser offers ${offered}, programs.txt has ${programs.join(' ')}`);

    await page.evaluate('window.given = []; current.give = (input) => window.given.push(input)');
    for (const [name] of keys) await page.press(name);
    await page.press('F11');
    await page.press('a');
    const given = JSON.parse(await page.evaluate('JSON.stringify(window.given)'));
    // The function keys stay the browser's (F5 reloads).
    const expected = [...keys.filter(([name]) => !/^F[0-9]+$/.test(name)).map(([, a, b]) => ({ kind: KEY, a, b })),
      { kind: KEY, a: 97, b: 0 }];
    check(JSON.stringify(given) === JSON.stringify(expected),
      `the page handed over\n${JSON.stringify(given)}\nfor the C++ table's\n${JSON.stringify(expected)}`);
  },
  async colortest(page) {
    // Chosen while ringdemo runs: the abandoned run must not draw any more.
    await page.open(`${baseUrl}?program=ringdemo`);
    await page.waitFor('(s => s && s.frames > 0)(window.pcPage.state())', 'ringdemo to draw');
    const choose = () => page.evaluate(`document.getElementById('program').value = 'colortest';
      document.getElementById('start').click()`);
    const host = await playSession(page, '', 'colortest', keys('a b c d'), {}, choose);

    // Run again: a fresh machine, the same first picture and report.
    await page.evaluate("document.getElementById('start').click()");
    await page.waitFor('(s => s.waits === 1 && s.exitStatus === null)(window.pcPage.state())', 'the run again');
    check(differentPixels(await page.canvasRgb(), host.snapshots.get(1)) === null, 'the run again starts afresh');
    check(host.out.startsWith(await stdoutText(page)), 'the run again has its own console');

    // The screenshot button, clicked with the mouse: a PNG of the screen,
    // and the next key still goes to the program.
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'pc-web-downloads-'));
    try {
      await page.browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
      await page.click('#screenshot');
      const saved = () => fs.readdirSync(downloads).filter((f) => f.endsWith('.png'));
      for (let waited = 0; saved().length === 0; waited += 50) {
        check(waited < 10000, 'no screenshot was downloaded');
        await new Promise((r) => setTimeout(r, 50));
      }
      check(saved()[0].startsWith('colortest-'), `the screenshot is named ${saved()[0]}`);
      const shot = readPng(path.join(downloads, saved()[0]));
      check(differentPixels(shot.rgb, host.snapshots.get(1)) === null, 'the screenshot is not the screen');
      await page.press('a');
      await page.waitFor('(s => s.waits === 2)(window.pcPage.state())', 'the key after the screenshot button');
    } finally {
      fs.rmSync(downloads, { recursive: true, force: true });
    }
  },

  async velmork(page) {
    // The intro, a won game of 15 (the pile grows to 18, an ignored key on
    // the way), a game of 18, then "n".
    const host = await playSession(page, 'program=velmork', 'velmork',
      keys('space 3 3 3 3 a 2 4 3 3 3 3 n'));
    check(host.status === 0 && host.snapshots.size === 13, 'the headless session is the whole session');
  },

  async ringdemo(page) {
    // A window with room for the screen at twice its size.
    await page.viewport(1800, 1100, 1, false);
    await page.open(`${baseUrl}?program=ringdemo`);
    await page.waitFor('(s => s && s.frames > 0)(window.pcPage.state())', 'ringdemo to draw');
    const box = await page.box('#screen');
    check(box.width === 1280 && box.height === 960, `the screen is ${box.width} x ${box.height}, not 1280 x 960`);
    for (const [x, y] of [[470, 120], [319, 239], [0, 0], [639, 479], [100, 400]]) {
      await page.mouseTo(box.left + (x + 0.5) * 2, box.top + (y + 0.5) * 2);
      await ringdemoAtRest(page, x, y);
    }
    const cursor = await page.evaluate("getComputedStyle(document.getElementById('screen')).cursor");
    check(cursor === 'none', `the browser's cursor over the canvas is ${cursor}, not hidden`);
    await page.press('x');
    await page.waitFor('(s => s.exitStatus === 0)(window.pcPage.state())', 'ringdemo to end');
  },

  async pixo(page) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pc-web-pixo-'));
    const waitKey = (n, what) => page.waitFor(`(s => s.waits === ${n} && s.waitingFor === 1)(window.pcPage.state())`, `pixo to wait for key ${n} ${what}`);
    const atPrompt = async () => {
      await page.open(`${baseUrl}?program=pixo`);
      await page.waitFor('(s => s && s.waitingFor === 3)(window.pcPage.state())', 'the prompt');
    };
    const ended = async (host, what) => {
      await page.waitFor('(s => s.exitStatus !== null)(window.pcPage.state())', 'pixo to end');
      check(await stdoutText(page) === host.out, `pixo, ${what}: console\n${await stdoutText(page)}\nheadless\n${host.out}`);
      check((await state(page)).exitStatus === host.status, `pixo, ${what}: exit status`);
    };
    try {
      // The user's own picture through the file button, its name made a DOS
      // name and typed at the prompt; the arrows move it, Esc ends.
      const own = path.join(work, 'my picture.pcx');
      fs.copyFileSync(path.join(dataDir, 'krajina.pcx'), own);
      fs.copyFileSync(own, path.join(work, 'my_picture.pcx'));
      const events = [{ kind: 'line', arg: 'my_picture.pcx' }, ...keys('right down down left esc')];
      const host = hostRun('pixo', events, {}, work);
      await atPrompt();
      await page.setFile('#file', own);
      await page.evaluate(`window.keysKept = [];
        document.addEventListener('keydown', (e) => keysKept.push(e.defaultPrevented))`);
      for (let n = 2; n <= events.length; ++n) {
        await waitKey(n, 'after the file button');
        const diff = differentPixels(await page.canvasRgb(), host.snapshots.get(n));
        check(diff === null, `pixo, key ${n}: the canvas is not the snapshot: ${diff}`);
        await page.press(browserKey(events[n - 1]));
      }
      await ended(host, 'the file button');
      check((await page.evaluate('keysKept')).every((kept) => kept), 'the arrow keys reached the browser too');

      // The same file chosen again once that pixo has ended: a fresh pixo shows it.
      await page.setFile('#file', own);
      await waitKey(2, 'after the same file again');
      check(differentPixels(await page.canvasRgb(), host.snapshots.get(2)) === null, 'the same file again is not shown');
      await page.press('Escape');
      await page.waitFor('(s => s.exitStatus !== null)(window.pcPage.state())', 'pixo to end');

      // A picture dropped on pixo's prompt, and a sample's button while
      // another program runs: pixo starts afresh and is given the sample.
      fs.copyFileSync(path.join(dataDir, 'krajina.pcx'), path.join(work, 'dropped.pcx'));
      for (const [name, give] of [
        ['dropped.pcx', async () => {
          await atPrompt();
          for (const type of ['dragEnter', 'dragOver', 'drop']) {
            await page.send('Input.dispatchDragEvent', { type, x: 300, y: 200,
              data: { items: [], files: [path.join(work, 'dropped.pcx')], dragOperationsMask: 1 } });
          }
        }],
        ['mozaika.pcx', async () => {
          await page.open(`${baseUrl}?program=colortest`);
          await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 'colortest');
          await page.evaluate("document.querySelector('.sample[data-name=\"mozaika.pcx\"]').click()");
        }],
      ]) {
        const quick = [{ kind: 'line', arg: name }, { kind: 'key', arg: 'esc' }];
        const shown = hostRun('pixo', quick, {}, name === 'dropped.pcx' ? work : dataDir);
        await give();
        await waitKey(2, `after ${name}`);
        const diff = differentPixels(await page.canvasRgb(), shown.snapshots.get(2));
        check(diff === null, `pixo, ${name}: the canvas is not the snapshot: ${diff}`);
        await page.press('Escape');
        await ended(shown, name);
      }

      // Pictures pixo cannot show: below pixo's own English reason the page
      // says why in its words; then a key ends pixo, or the run-time error
      // already did.
      const krajina = fs.readFileSync(path.join(dataDir, 'krajina.pcx'));
      let seed = 1;
      const noise = Buffer.from(Array.from({ length: 3000 }, () => (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24));
      const huge = twentyFourBitPcx().subarray(0, 128);
      huge[65] = 1, huge.writeUInt16LE(3999, 8), huge.writeUInt16LE(3999, 10);
      const notPcx = 'it is not a 256-colour PCX picture (8 bits per pixel, run-length coded, version 5)';
      for (const [name, bytes, query, why] of [
        ['nothing.pcx', null, '', 'there is no such file (open one with "Open a PCX..." or drop it on the page)'],
        ['deep.pcx', twentyFourBitPcx(), '', notPcx],
        ['noise.pcx', noise, '', notPcx],
        ['icon.pcx', fs.readFileSync(path.join(site, 'icon-192.png')), '', notPcx],
        ['cut.pcx', krajina.subarray(0, krajina.length >> 1), '', 'it is truncated: there is no palette at its end'],
        ['short.pcx', krajina.subarray(0, 100), '', 'it is truncated: it ends before its header, pixels or palette'],
        ['huge.pcx', Buffer.concat([huge, Buffer.alloc(769, 12)]), '',
          'it is too large: 4000 x 4000 needs 31251 KB, more than the largest free block of extended memory'],
        ['krajina.pcx', krajina, '&xms=off', 'the machine has no XMS driver for its pixels (the address says xms=off)'],
      ]) {
        if (bytes) fs.writeFileSync(path.join(work, name), bytes);
        const events = [{ kind: 'line', arg: name }, { kind: 'key', arg: 'x' }];
        const refused = hostRun('pixo', events, query ? { PC_XMS: 'off' } : {}, work);
        const last = refused.status === 100 ? 'Runtime error 100: disk read error' : 'nejaka chyba...';
        check(refused.out.endsWith(`${last}\n`), `headless pixo ends ${name} with ${refused.out}`);
        await page.open(`${baseUrl}?program=pixo${query}`);
        await page.waitFor('(s => s && s.waitingFor === 3)(window.pcPage.state())', 'the prompt');
        if (bytes) await page.setFile('#file', path.join(work, name));
        else {
          await page.evaluate(`document.getElementById('line-input').value = '${name}'`);
          await page.press('Enter');
        }
        if (refused.status !== 100) {
          await waitKey(2, `after ${name}`);
          await page.press('x');
        }
        await ended(refused, name);
        const all = await page.evaluate("window.pcPage.consoleText(['out', 'stderr', 'note'])");
        // pixo's own English reason is the line before its last; the page's note follows it
        const reason = refused.out.trimEnd().split('\n').slice(-2)[0];
        const end = refused.status === 100 ? `${last}\n${name}: ${why}\n` : `${reason}\n${name}: ${why}\n${last}\n`;
        check(all.endsWith(end), `pixo, ${name}: the console ends\n${all.slice(-300)}`);
      }

      // A file larger than the machine's memory is refused before it is
      // read (a sparse file of 2.2 GB: reading it would fail).
      const big = path.join(work, 'big.pcx');
      fs.closeSync(fs.openSync(big, 'w'));
      fs.truncateSync(big, 2200000000);
      await atPrompt();
      await page.setFile('#file', big);
      await page.waitFor("!document.getElementById('errors').hidden", 'the refusal');
      const said = await page.evaluate("document.getElementById('errors').textContent");
      check(said === 'big.pcx: 2200000000 bytes is more than a picture can have here (16777216 bytes, ' +
        "the emulated PC's whole memory)", `the page says: ${said}`);
      const s = await state(page);
      check(s.waits === 1 && s.waitingFor === 3 && page.errors.length === 0, 'pixo did not stay at its prompt');
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  },

  // Names as DOS finds them: in any case.
  async dos_names(page) {
    const shown = hostRun('pixo', [{ kind: 'line', arg: 'krajina.pcx' }, { kind: 'key', arg: 'esc' }]);
    await page.open(`${baseUrl}?program=pixo`);
    await page.waitFor('(s => s && s.waitingFor === 3)(window.pcPage.state())', 'the prompt');
    await page.evaluate("document.getElementById('line-input').value = 'KRAJINA.PCX'");
    await page.press('Enter');
    await page.waitFor('(s => s.waits === 2 && s.waitingFor === 1)(window.pcPage.state())', 'the picture');
    const diff = differentPixels(await page.canvasRgb(), shown.snapshots.get(2));
    check(diff === null, `pixo, KRAJINA.PCX: the canvas is not the snapshot: ${diff}`);
  },

  async settings(page) {
    // Too little extended memory, a refused mode: the failure lines and status.
    await playSession(page, 'program=ringdemo&xms_kb=600', 'ringdemo', keys('x'), { PC_XMS_KB: '600' });
    await playSession(page, 'program=velmork&vesa=refuse', 'velmork', keys('x'), { PC_VESA: 'refuse' });
    await playSession(page, 'program=velmork&xms_kb=lots', 'velmork', [], { PC_XMS_KB: 'lots' });
    check((await stderrText(page)).includes('PC_XMS_KB=lots is not a setting'), 'the malformed value is reported');
    const settingsLine = await page.evaluate("document.getElementById('settings').textContent");
    check(settingsLine.includes('xms_kb=lots (PC_XMS_KB)'), `the settings line names both: ${settingsLine}`);
    // A site with a data file missing: the page says so, nothing runs.
    const partial = fs.mkdtempSync(path.join(os.tmpdir(), 'pc-web-site-'));
    let server;
    try {
      fs.cpSync(site, partial, { recursive: true });
      fs.rmSync(path.join(partial, 'sirka.pcx'));
      const port = await new Promise((resolve) => { server = serve(partial, 0, resolve); });
      await page.open(`http://127.0.0.1:${port}/?program=velmork`);
      await page.waitFor("document.getElementById('status').textContent === 'velmork could not start'",
        'the page to give up');
      check(await stderrText(page) === 'sirka.pcx: 404 Not Found\n', `the page says: ${await stderrText(page)}`);
      const ended = await page.evaluate("document.getElementById('ended-text').textContent");
      check(ended === 'velmork could not start: the console says why.', `the screen says: ${ended}`);
      // The file back in place: Run again fetches it anew and velmork starts.
      fs.copyFileSync(path.join(site, 'sirka.pcx'), path.join(partial, 'sirka.pcx'));
      await page.evaluate("document.getElementById('start').click()");
      await page.waitFor('(s => s.waits === 1)(window.pcPage.state())', 'velmork to start once its file is back');
    } finally {
      if (server) server.close();
      fs.rmSync(partial, { recursive: true, force: true });
    }

    // Links as people share them: a tracking parameter, names and words in
    // another case. What is not a setting is ignored with one note; the
    // address then names the program and the settings as read.
    for (const [query, program, ignored, shownAddress] of [
      ['program=velmork&utm_source=x', 'velmork', 'utm_source', '?program=velmork'],
      ['program=Velmork&mouse=OFF', 'velmork', '', '?program=velmork&mouse=OFF'],
      ['PROGRAM=ColorTest&colour=red&fbclid=abc&toString=1', 'colortest', 'colour, fbclid, toString',
        '?program=colortest'],
    ]) {
      await page.open(`${baseUrl}?${query}`);
      await page.waitFor(`(s => s && s.waits === 1 && s.program === '${program}')(window.pcPage.state())`,
        `${query} to play`);
      const notes = await page.evaluate("document.getElementById('notes').textContent");
      check(notes === (ignored ? `Not settings of this page, ignored: ${ignored}` : ''), `${query}: the note is ${notes}`);
      check(await page.evaluate("document.getElementById('errors').hidden"), `${query}: an error is shown`);
      const shown = await page.evaluate('location.search');
      check(shown === shownAddress, `${query}: the address is ${shown}`);
      check(await stderrText(page) === '', `${query}: the machine says ${await stderrText(page)}`);
    }
    // The address names what runs: a choice in the list leaves it, Run
    // replaces it, and neither adds an entry to the history.
    const history = await page.evaluate('history.length');
    await page.evaluate(`document.getElementById('program').value = 'pixo';
      document.getElementById('program').dispatchEvent(new Event('change'))`);
    check(await page.evaluate('location.search') === '?program=colortest', 'a choice in the list changed the address');
    await page.click('#start');
    await page.waitFor("(s => s && s.program === 'pixo')(window.pcPage.state())", 'pixo to run');
    check(await page.evaluate('location.search') === '?program=pixo', 'Run does not name pixo in the address');
    check(await page.evaluate('history.length') === history, 'the choice or the run added a history entry');

    // A program the page does not have, also a name every script object
    // answers to: an error, nothing runs; the next run takes the error away.
    for (const query of ['program=pacman', 'program=constructor']) {
      await page.open(`${baseUrl}?${query}`);
      const error = await page.evaluate("document.getElementById('errors').textContent");
      check(error.startsWith(`${query}: not a program of this page`), `${query}: the page says: ${error}`);
      check(await page.evaluate('window.pcPage.state() === null'), `${query}: a program started`);
    }
    // A value longer than any setting (500,000 characters) is refused with
    // one line; the page goes on.
    await page.open(`${baseUrl}?program=velmork&xms_kb=${'9'.repeat(500000)}`);
    const refused = await page.evaluate("document.getElementById('errors').textContent");
    check(refused === 'xms_kb: a value of 500000 characters is longer than any setting (at most 64); nothing is started',
      `the page says: ${refused.slice(0, 200)}`);
    check(await page.evaluate('window.pcPage.state() === null') && page.errors.length === 0,
      `a value of 500000 characters: a program started or the page failed: ${page.errors.join('; ')}`);
    await page.click('#start');
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 'the run after the error');
    check(await page.evaluate("document.getElementById('errors').hidden"), 'the error stays after the next run');

    // Values are checked as typed: any character beyond printable ASCII, a
    // leading space, a sign, 0x. Each is refused with status 2, shown as typed.
    for (const [query, shown] of [
      ['xms_kb=ıı', 'PC_XMS_KB=ıı'], ['xms=ůff', 'PC_XMS=ůff'], ['xms_kb=9Ā0', 'PC_XMS_KB=9Ā0'],
      ['xms_kb=12%00abc', 'PC_XMS_KB=12\\x00abc'], ['xms_kb=😀', 'PC_XMS_KB=😀'], ['xms_kb=%20600', 'PC_XMS_KB= 600'],
      ['xms_kb=%2B600', 'PC_XMS_KB=+600'], ['xms_version=0x300', 'PC_XMS_VERSION=0x300'],
      ['vesa=on%1B[2J', 'PC_VESA=on\\x1B[2J'],
    ]) {
      await page.open(`${baseUrl}?program=velmork&${query}`);
      await page.waitFor('(s => s && s.exitStatus !== null)(window.pcPage.state())', `${query} to end`);
      check((await state(page)).exitStatus === 2, `${query}: exit status ${(await state(page)).exitStatus}`);
      const said = await stderrText(page);
      check(said.startsWith(`pc: ${shown} is not a setting of this machine`), `${query}: the machine says ${said}`);
    }
  },
};

let baseUrl = '';

// Runs the case named on the command line, of these cases or another file's.
async function main(cases = sessionCases) {
  if (!(caseName in cases)) {
    console.error(`usage: node ${path.basename(process.argv[1])} <${Object.keys(cases).join('|')}> <site> <host bin> <data>`);
    process.exit(2);
  }
  const chromium = findChromium();
  if (!chromium) {
    console.log('SKIP: no chromium on this machine (Debian package chromium)');
    process.exit(SKIP);
  }
  if (!fs.existsSync(path.join(site, 'velmork.wasm'))) {
    console.log(`SKIP: no page built in ${site} (./run web --build needs Debian's emscripten)`);
    process.exit(SKIP);
  }
  ({ key: KEY, line: LINE } = pageTables().inputs);
  let server, browser;
  const timer = setTimeout(() => {
    console.error(`FAIL ${caseName}: the whole case took over 170 s`);
    process.exit(1);
  }, 170000);
  try {
    const port = await new Promise((resolve) => { server = serve(site, 0, resolve); });
    baseUrl = `http://127.0.0.1:${port}/`;
    browser = await Browser.launch(chromium);
    const page = await browser.newPage();
    await cases[caseName](page);
    console.log(`PASS ${caseName}`);
  } catch (e) {
    console.error(`FAIL ${caseName}: ${e.stack || e}`);
    process.exitCode = 1;
  } finally {
    if (browser) await browser.close();
    if (server) server.close();
    clearTimeout(timer);
  }
}

module.exports = {
  main, hostRun, differentPixels, differentShown, check, workerList, playSession, keys, state, tapRowKey,
  ringdemoAtRest, site: () => baseUrl, siteFolder: site, dataFolder: dataDir, inputs: () => ({ KEY, LINE }),
  pageTables,
};
if (require.main === module) main();
