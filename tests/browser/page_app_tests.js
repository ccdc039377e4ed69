// The page as an app on any screen: the whole picture in view and crisp on
// each viewport, every control in reach, what the screen says when no
// program shows anything, pixo's prompt by touch, the page's own inputs,
// the touch key row, the focus, and play offline with a new build taken
// cleanly.
// node page_app_tests.js <case> <site folder> <host program folder> <data folder>
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('../../tools/web/serve_web');
const {
  main, hostRun, differentPixels, differentShown, check, workerList, playSession, keys, state, tapRowKey,
  ringdemoAtRest, site, siteFolder, dataFolder, inputs, pageTables,
} = require('./browser_tests');
const { readPng } = require('./png');

// In the page: what of its controls lies outside the viewport once scrolled
// to (or outside a panel that scrolls), on a touch screen what is smaller
// than a finger's 40 x 40 CSS pixels, and a list too narrow for a name.
function layoutFaults(width, height, touch) {
  const faults = [];
  const name = (c) => `${c.tagName.toLowerCase()} ${c.id || c.textContent.trim() || c.className}`;
  const outside = (r, b) => r.left < b.left - 0.5 || r.top < b.top - 0.5 || r.right > b.right + 0.5 || r.bottom > b.bottom + 0.5;
  const size = (r) => `${Math.round(r.left)},${Math.round(r.top)} ${Math.round(r.width)} x ${Math.round(r.height)}`;
  if (document.documentElement.scrollWidth > width) faults.push(`the page is ${document.documentElement.scrollWidth} wide`);
  for (const c of document.querySelectorAll('button, select, input:not([type=file]), .file-button')) {
    if (c.getClientRects().length === 0) continue;  // not shown
    c.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const r = c.getBoundingClientRect();
    if (outside(r, { left: 0, top: 0, right: width, bottom: height })) faults.push(`${name(c)} at ${size(r)}`);
    for (let up = c.parentElement; up; up = up.parentElement) {
      if (getComputedStyle(up).overflow !== 'visible' && outside(r, up.getBoundingClientRect())) {
        faults.push(`${name(c)} cut by ${name(up)}`);
      }
    }
    if (touch && (r.width < 40 || r.height < 40)) faults.push(`${name(c)} is ${size(r)}`);
    if (c.tagName === 'SELECT' && r.width < 96) faults.push(`the list is ${size(r)}: too narrow for a name`);
  }
  window.scrollTo(0, 0);
  document.getElementById('panel').scrollTop = 0;
  return faults;
}

const cases = {
  // On each viewport the whole screen is in view, at least 85 % of the
  // largest 4:3 fit of the viewport, crisp, and shows exactly the program's
  // screen once scaled back; whole display-pixel scales where they are
  // large enough (a dense window of 1000 x 800 has room for 3, a wide one
  // of 1800 x 1100 for 2). The phones' key row is in view with it.
  async viewports(page) {
    const intro = hostRun('velmork', keys('x')).snapshots.get(1);
    for (const [width, height, ratio, mobile, whole] of [
      [390, 844, 3, true, null], [844, 390, 3, true, null], [1366, 657, 1, false, null],
      [1400, 1000, 1, false, null], [1920, 969, 1, false, null], [1000, 800, 2, false, 3], [1800, 1100, 1, false, 2],
    ]) {
      const where = `${width} x ${height} at ${ratio}`;
      await page.viewport(width, height, ratio, mobile);
      await page.open(`${site()}?program=velmork`);
      await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', `${where}: the intro`);
      const box = await page.box('#screen');
      const inView = (b) => b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height;
      check(inView(box), `${where}: the screen is not wholly in view: ${JSON.stringify(box)}`);
      const fit = Math.min(width, height * 4 / 3);
      check(box.width >= 0.85 * fit && Math.abs(box.height * 4 / 3 - box.width) < 1,
        `${where}: the screen is ${box.width} x ${box.height}, the largest fit ${fit} wide`);
      if (whole) check(box.width * ratio === 640 * whole, `${where}: ${box.width * ratio} display pixels wide, not ${640 * whole}`);
      const rendering = await page.evaluate("getComputedStyle(document.getElementById('screen')).imageRendering");
      check(rendering === 'pixelated', `${where}: the screen is drawn ${rendering}`);
      if (mobile) {
        const row = await page.box('#keys');
        check(row.height > 0 && inView(row), `${where}: the key row is not in view with the screen: ${JSON.stringify(row)}`);
      }
      const diff = differentShown(await page.shownScreen(box), intro);
      check(diff === null, `${where}: the screen shown, scaled back, is not the snapshot: ${diff}`);
    }
    // Full screen: the screen alone, filling it the same way, and its keys.
    await page.viewport(844, 390, 3, true);
    await page.open(`${site()}?program=velmork`);
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 'the intro');
    await page.click('#fullscreen');
    await page.waitFor("document.body.classList.contains('full')", 'full screen');
    const full = await page.box('#screen'), row = await page.box('#keys');
    check(full.height === 390 && full.right <= row.left && row.right <= 844 && row.height > 0,
      `full screen: the screen ${JSON.stringify(full)}, its keys ${JSON.stringify(row)}`);
    check(differentShown(await page.shownScreen(full), intro) === null, 'full screen: the screen is not the snapshot');
  },

  // Phones and tablets held either way and a desktop, each at its display
  // scale, on a first visit and with velmork's key row (the longest) once
  // Run has started it: every control of the page inside the viewport
  // (reached by scrolling the page or the panel up and down, never
  // sideways), on a touch screen at least 40 x 40 CSS pixels, the list wide
  // enough for a name; the screen at least 85 % of the viewport's largest
  // 4:3 fit, wholly in view with Run and the key row.
  async layouts(page) {
    for (const [width, height, ratio, mobile] of [
      [320, 480, 2, true], [568, 320, 2, true], [640, 360, 3, true], [667, 375, 2, true], [390, 844, 3, true],
      [844, 390, 3, true], [820, 1180, 2, true], [1180, 820, 2, true], [1366, 768, 1, false],
      [390, 844, 1, false],  // a narrow desktop window: a stacked page with a scroll bar
    ]) {
      const where = `${width} x ${height} at ${ratio}`;
      await page.viewport(width, height, ratio, mobile);
      // A first visit, then velmork started by Run.
      await page.open(site());
      const first = await page.evaluate(`(${layoutFaults})(${width}, ${height}, ${mobile})`);
      check(first.length === 0, `${where}, a first visit: ${first.join('; ')}`);
      check(await page.evaluate("document.getElementById('keys').hidden"), `${where}: a key row before any run`);
      await page.click('#start');
      await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', `${where}: the intro`);
      const faults = await page.evaluate(`(${layoutFaults})(${width}, ${height}, ${mobile})`);
      check(faults.length === 0, `${where}: ${faults.join('; ')}`);
      const inView = (b) => b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height;
      const box = await page.box('#screen'), row = await page.box('#keys'), run = await page.box('#start');
      check(inView(box) && inView(run) && (!mobile || (inView(row) && row.height > 0)),
        `${where}: the screen ${JSON.stringify(box)}, its keys ${JSON.stringify(row)}, Run ${JSON.stringify(run)}`);
      const fit = Math.min(width, height * 4 / 3);
      check(box.width >= 0.85 * fit, `${where}: the screen is ${box.width} wide, the largest fit ${fit}`);
    }
    // A desktop window whose stacked screen is as high as the room: the
    // key row, once shown, has its room under the screen.
    await page.viewport(1000, 800, 1, false);
    await page.open(`${site()}?program=velmork`);
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', '1000 x 800: the intro');
    await page.click('#keys-shown');
    const box = await page.box('#screen'), row = await page.box('#keys');
    check(await page.evaluate("document.body.classList.contains('stack')") && row.height > 0 && row.top >= box.bottom &&
      row.bottom <= 800, `1000 x 800: the screen ${JSON.stringify(box)}, its keys ${JSON.stringify(row)}`);
  },

  // What the screen says while no program shows anything: on a first visit
  // what each program is and how it is played, Run at hand; the end of a
  // run with Run again; "press a key" while a program waits for one over a
  // black screen (pixo after a missing picture), and not over a picture.
  async explained(page) {
    const { KEY, LINE } = inputs();
    await page.open(site());
    await page.waitFor("!document.getElementById('intro').hidden", 'the first visit\'s text');
    const intro = await page.evaluate("document.getElementById('intro').innerText");
    for (const p of pageTables().programs) check(intro.includes(`${p.name}: ${p.text}`), `the intro has no ${p.name}`);
    for (const rule of ['take 1, 2 or 3', 'Whoever takes the last match wins', 'a plays again, n ends']) {
      check(intro.includes(rule), `the intro does not say how velmork is played (${rule}): ${intro}`);
    }
    check(await page.evaluate('window.pcPage.state() === null'), 'a program runs on a first visit');
    const said = async (id) => page.evaluate(`(e => e.hidden ? null : e.innerText.trim())(document.getElementById('${id}'))`);
    check(await said('status') === 'Choose a program and press Run', `the status says ${await said('status')}`);

    await page.evaluate("document.getElementById('program').value = 'colortest'");
    await page.click('#start');
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 'colortest');
    check(await said('intro') === null && await said('press-key') === null, 'the intro or "press a key" over colortest');
    // The console's Czech lines with their English (messages.txt), what
    // varies filled in; other lines without.
    const english = (czech) => fs.readFileSync(path.join(path.dirname(dataFolder), 'messages.txt'), 'latin1')
      .split('\n').map((l) => l.split('\t')).find((m) => m[1] === czech)[2];
    const meanings = async () => page.evaluate(`Array.from(document.getElementById('console').children,
      (s) => s.className + ' ' + s.textContent.trimEnd())`);
    const colortest = await meanings();
    const kb = colortest.map((l) => /^out velikost XMS: (\d+)Kb$/.exec(l)).find((m) => m)[1];
    for (const [line, meaning] of [['verze XMS: 0300', 'XMS version 0300'],
      [`velikost XMS: ${kb}Kb`, `Free extended memory: ${kb} KB`], ['', null],
      ['mam naalokovanou XMS!', english('mam naalokovanou XMS!')]]) {
      const at = colortest.indexOf(`out ${line}`), next = colortest[at + 1];
      check(at >= 0 && (meaning ? next === `meaning → ${meaning}` : !next.startsWith('meaning')),
        `colortest's "${line}" is followed by ${next}`);
    }
    for (const key of 'abcd') await page.press(key);
    await page.waitFor('(s => s.exitStatus === 0)(window.pcPage.state())', 'colortest to end');
    check(await said('ended') !== null && await said('ended-text') === 'colortest has ended.',
      `the end says ${await said('ended')}`);
    await page.click('#run-again');
    await page.waitFor('(s => s.waits === 1 && s.exitStatus === null)(window.pcPage.state())', 'the run again');
    check(await said('ended') === null, 'the end stays over the run again');

    await page.open(`${site()}?program=pixo`);
    await page.waitFor(`(s => s && s.waitingFor === ${LINE})(window.pcPage.state())`, 'the prompt');
    await page.evaluate("document.getElementById('line-input').value = 'nothing.pcx'");
    await page.press('Enter');
    await page.waitFor(`(s => s.waits === 2 && s.waitingFor === ${KEY})(window.pcPage.state())`, 'the key wait');
    check(await said('press-key') === 'Press a key to go on' && await said('status') === 'pixo waits for a key',
      `over the black screen: ${await said('press-key')}, the status ${await said('status')}`);
    const pixo = await meanings();
    // pixo's English reason, English already, with the page's note below it; then its last line
    check(pixo.slice(-4).join('\n') === ['out PCX: nothing.pcx cannot be opened as a file',
      'note nothing.pcx: there is no such file (open one with "Open a PCX..." or drop it on the page)',
      'out nejaka chyba...', `meaning → ${english('nejaka chyba...')}`].join('\n'),
    `pixo's console ends ${pixo.slice(-4).join('\n')}`);
    await page.click('#press-key');
    await page.waitFor('(s => s.exitStatus === 0)(window.pcPage.state())', 'pixo to end by the tap');
    check(await said('press-key') === null, '"press a key" stays after the end');

    await page.open(`${site()}?program=velmork&xms_kb=lots`);
    await page.waitFor('(s => s && s.exitStatus === 2)(window.pcPage.state())', 'velmork to refuse the setting');
    check(await said('ended-text') === 'velmork ended with exit status 2: the console says why.',
      `the end says ${await said('ended')}`);
  },

  // pixo's prompt on a touch screen: the screen stays in view, the line
  // input waits for a tap (the on-screen keyboard with it) and the
  // pictures come before the console; a sample tapped shows in place.
  async phone_prompt(page) {
    const { KEY, LINE } = inputs();
    for (const [width, height] of [[320, 568], [1180, 820]]) {
      const where = `${width} x ${height}`;
      await page.viewport(width, height, 2, true);
      await page.open(`${site()}?program=pixo`);
      await page.waitFor(`(s => s && s.waitingFor === ${LINE})(window.pcPage.state())`, `${where}: the prompt`);
      check(await page.evaluate("document.activeElement.id !== 'line-input'"), `${where}: the line input took the focus`);
      const pictures = await page.box('#pictures'), console = await page.box('#console');
      check(pictures.bottom <= console.top, `${where}: the pictures are not before the console`);
      const sample = await page.box('.sample');
      await page.tap(sample.left + sample.width / 2, sample.top + sample.height / 2);
      await page.waitFor(`(s => s.waits === 2 && s.waitingFor === ${KEY})(window.pcPage.state())`,
        `${where}: the sample`);
      const screen = await page.box('#screen');
      check(screen.top >= 0 && await page.evaluate('scrollY') === 0, `${where}: the screen moved to ${screen.top}`);
    }
    await page.open(`${site()}?program=pixo`);
    await page.waitFor(`(s => s && s.waitingFor === ${LINE})(window.pcPage.state())`, 'the prompt');
    const input = await page.box('#line-input');
    await page.tap(input.left + input.width / 2, input.top + input.height / 2);
    check(await page.evaluate("document.activeElement.id === 'line-input'"), 'a tap on the line input does not focus it');
  },

  // The page's own inputs: keys typed at a prompt are the line input's and
  // never the program's; a tap on the screen gives it the keys; a file
  // over the machine's memory is refused before any of it is read, one at
  // the limit is read; a good picture leaves no note below pixo's lines.
  async inputs(page) {
    const { KEY, LINE } = inputs();
    const atPrompt = async () => {
      await page.open(`${site()}?program=pixo`);
      await page.waitFor(`(s => s && s.waitingFor === ${LINE})(window.pcPage.state())`, 'the prompt');
      await page.evaluate(`window.given = [];
        const give = current.give.bind(current);
        current.give = (input) => { given.push(input.kind); give(input); };
        window.reads = 0;
        const read = Blob.prototype.arrayBuffer;
        Blob.prototype.arrayBuffer = function () { ++reads; return read.call(this); };`);
    };
    // Typed with the screen focused: the first key takes the focus into the
    // line input, and all of them go there.
    await atPrompt();
    await page.evaluate("document.getElementById('screen').focus()");
    for (const key of 'krajina.pcx') await page.press(key);
    await page.press('Enter');
    await page.waitFor(`(s => s.waits === 2 && s.waitingFor === ${KEY})(window.pcPage.state())`, 'the picture');
    check(JSON.stringify(await page.evaluate('given')) === JSON.stringify([LINE]),
      `the line input handed the program ${JSON.stringify(await page.evaluate('given'))}`);
    check(await page.evaluate("window.pcPage.consoleText('note')") === '', 'a note follows a good picture');

    await page.evaluate("document.getElementById('keys-shown').focus()");
    const screen = await page.box('#screen');
    await page.tap(screen.left + 10, screen.top + 10);
    check(await page.evaluate("document.activeElement.id === 'screen'"), 'a tap on the screen left the focus elsewhere');
    await page.press('Escape');
    await page.waitFor('(s => s.exitStatus === 0)(window.pcPage.state())', 'pixo to end by Esc after the tap');

    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pc-web-inputs-'));
    try {
      for (const [bytes, refused] of [[16777217, true], [16777216, false]]) {
        const file = path.join(work, `${bytes}.pcx`);
        fs.closeSync(fs.openSync(file, 'w'));
        fs.truncateSync(file, bytes);
        await atPrompt();
        await page.setFile('#file', file);
        if (refused) await page.waitFor("!document.getElementById('errors').hidden", `${bytes} bytes refused`);
        else await page.waitFor('(s => s.waits === 2)(window.pcPage.state())', `${bytes} bytes taken`);
        const reads = await page.evaluate('reads');
        check(reads === (refused ? 0 : 1), `${bytes} bytes: ${reads} reads`);
      }
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  },

  // Played by touch alone: velmork by taps on the key row (no key event on
  // the page), ringdemo by a finger dragged over the screen; a tap on the
  // screen types nothing.
  async touch(page) {
    await page.viewport(390, 844, 3, true);
    const open = async () => {
      await page.open(`${site()}?program=velmork`);
      await page.evaluate("window.keyEvents = 0; document.addEventListener('keydown', () => ++keyEvents, true)");
    };
    const host = await playSession(page, '', 'velmork', keys('space 3 3 3 3 a 2 3 3 3 3 n'), {}, open, tapRowKey);
    check(host.status === 0 && host.snapshots.size === 12, 'the headless session is the whole session');
    check(await page.evaluate('keyEvents') === 0, 'the taps gave key events');

    await page.viewport(844, 390, 3, true);
    await page.open(`${site()}?program=ringdemo`);
    await page.waitFor('(s => s && s.frames > 0)(window.pcPage.state())', 'ringdemo to draw');
    const box = await page.box('#screen');
    const at = (x, y) => ({ x: box.left + (x + 0.5) * box.width / 640, y: box.top + (y + 0.5) * box.height / 480 });
    await page.tap(at(100, 100).x, at(100, 100).y);
    await ringdemoAtRest(page, 100, 100);
    const path = [];
    for (let i = 0; i <= 10; ++i) path.push(at(100 + i * 37, 100 + i * 27));
    await page.touchDrag(path);
    await ringdemoAtRest(page, 470, 370);
    await page.touchEnd();
    check((await state(page)).exitStatus === null, 'a tap or a drag on the screen typed a key');
    await tapRowKey(page, { arg: 'space' });
    await page.waitFor('(s => s.exitStatus === 0)(window.pcPage.state())', 'ringdemo to end by its key');
  },

  // Keys are the running program's wherever the focus is, but not the
  // browser's shortcuts; Tab leaves the screen once the program has ended.
  async focus(page) {
    await page.open(`${site()}?program=colortest`);
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 'colortest');
    // Started from a link, the screen has the keys without a focus frame.
    const frame = await page.evaluate(`(c => document.activeElement === c && getComputedStyle(c).outlineStyle)(
      document.getElementById('screen'))`);
    check(frame === 'none', `the screen started from a link is framed: ${frame}`);
    await page.evaluate(`window.kept = {};
      window.addEventListener('keydown', (e) => { kept[(e.ctrlKey ? 'Ctrl+' : '') + e.key] = e.defaultPrevented; })`);
    for (const [n, selector] of [[2, '#console'], [3, '#status'], [4, '#pictures .hint']]) {
      await page.click(selector);
      await page.press('a');
      await page.waitFor(`(s => s.waits === ${n})(window.pcPage.state())`, `the key after a click on ${selector}`);
    }
    await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'F5', code: 'F5', windowsVirtualKeyCode: 116 });
    await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'r', code: 'KeyR', modifiers: 2,
      windowsVirtualKeyCode: 82 });
    const kept = await page.evaluate('kept');
    check(kept.a === true && kept.F5 === false && kept['Ctrl+r'] === false,
      `keys kept from the browser: ${JSON.stringify(kept)}`);
    check((await state(page)).waits === 4, 'F5 or Ctrl+R reached the program');
    await page.press('Tab');  // the program's while it runs: its last key
    await page.waitFor('(s => s.exitStatus === 0)(window.pcPage.state())', 'colortest to end on Tab');
    await page.evaluate("document.getElementById('screen').focus()");
    await page.press('Tab');
    const focused = await page.evaluate('document.activeElement.id');
    check(focused !== 'screen', 'Tab did not leave the screen after the end');

    // A page without the focus gets no keys: its screen asks for a tap or a
    // key while a program runs, until it has the focus again.
    await page.open(`${site()}?program=colortest`);
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 'colortest');
    const overlay = "document.getElementById('overlay').hidden";
    check(await page.evaluate(overlay), 'the overlay is shown on a page with the focus');
    const other = await page.browser.newPage();
    await page.browser.send('Target.activateTarget', { targetId: other.targetId });
    await page.waitFor(`!${overlay}`, 'the overlay on a page without the focus');
    await page.browser.send('Target.activateTarget', { targetId: page.targetId });
    await page.waitFor(overlay, 'the overlay to go with the focus back');
  },

  // Once visited, the page plays offline, and is installable; a new build
  // (another worker) replaces the files it keeps.
  async offline(page) {
    const site2 = fs.mkdtempSync(path.join(os.tmpdir(), 'pc-web-offline-'));
    let server;
    try {
      fs.cpSync(siteFolder, site2, { recursive: true });
      const port = await new Promise((resolve) => { server = serve(site2, 0, resolve); });
      const url = `http://127.0.0.1:${port}/?program=velmork`;
      const files = () => page.evaluate(`caches.keys().then((names) => Promise.all(names.map((name) =>
        caches.open(name).then((c) => c.keys()).then((k) => name + ' ' + k.length))))`);
      await page.open(url);
      await page.waitFor('navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)',
        'the worker to take the page');
      const { version, files: listed } = workerList(site2);
      const kept = `velmork http://127.0.0.1:${port}/ ${version}`;
      check(JSON.stringify(await files()) === JSON.stringify([`${kept} ${listed.length}`]),
        `the worker keeps ${JSON.stringify(await files())}, not the ${listed.length} files of ${kept}`);
      const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
      check(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);
      // An id that stays when the start address changes, and an icon a
      // launcher may cut to any shape: its drawing wholly inside the
      // middle circle of four fifths of its width, the grey to its edges.
      const { manifest } = await page.send('Page.getAppManifest');
      check(manifest.id === `http://127.0.0.1:${port}/?program=velmork`, `the manifest's id is ${manifest.id}`);
      const declared = JSON.parse(fs.readFileSync(path.join(site2, 'manifest.webmanifest'), 'utf8'));
      const maskable = declared.icons.find((icon) => icon.purpose.split(' ').includes('maskable'));
      check(maskable, 'the manifest has no maskable icon');
      const icon = readPng(path.join(site2, maskable.src));
      check(`${icon.width}x${icon.height}` === maskable.sizes, `${maskable.src} is ${icon.width}x${icon.height}`);
      for (let y = 0; y < icon.height; ++y) {
        for (let x = 0; x < icon.width; ++x) {
          const at = (y * icon.width + x) * 3;
          const beyond = Math.hypot(x + 0.5 - icon.width / 2, y + 0.5 - icon.height / 2) > 0.4 * icon.width;
          check(!beyond || icon.rgb.subarray(at, at + 3).equals(icon.rgb.subarray(0, 3)),
            `${maskable.src}: its drawing reaches (${x}, ${y}), outside what a mask keeps`);
        }
      }

      await page.send('Network.enable');
      await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1,
        uploadThroughput: -1 });
      server.close();
      server = null;
      const host = hostRun('velmork', keys('space 3'));
      await page.open(url);
      await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 'the intro, offline');
      await page.press(' ');
      await page.waitFor('(s => s.waits === 2 && s.waitingFor === 1)(window.pcPage.state())',
        'the first turn, offline');
      const diff = differentPixels(await page.canvasRgb(), host.snapshots.get(2));
      check(diff === null, `the first turn offline is not the snapshot: ${diff}`);

      // A new build: its worker takes over and the old files go.
      await page.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1,
        uploadThroughput: -1 });
      const sw = path.join(site2, 'sw.js');
      fs.writeFileSync(sw, fs.readFileSync(sw, 'latin1').replace(`'${version}'`, "'newbuild'"));
      server = serve(site2, port, () => {});
      await page.evaluate('navigator.serviceWorker.getRegistration().then((r) => r.update())');
      await page.waitFor(`caches.keys().then((names) => names.join() === '${kept.replace(version, 'newbuild')}')`,
        'the new build\'s files only');
    } finally {
      if (server) server.close();
      fs.rmSync(site2, { recursive: true, force: true });
    }
  },
};

main(cases);
