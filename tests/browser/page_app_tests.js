// The page as an app on any screen: the whole picture in view and crisp on
// each viewport, the touch key row, the focus, and play offline with a new
// build taken cleanly.
// node page_app_tests.js <case> <site folder> <host program folder> <data folder>
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('../../tools/web/serve_web');
const {
  main, hostRun, differentPixels, differentShown, check, workerList, playSession, keys, state, tapRowKey,
  ringdemoAtRest, site, siteFolder,
} = require('./browser_tests');
const { readPng } = require('./png');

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
      await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 20000, `${where}: the intro`);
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
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 20000, 'the intro');
    await page.click('#fullscreen');
    await page.waitFor("document.body.classList.contains('full')", 10000, 'full screen');
    const full = await page.box('#screen'), row = await page.box('#keys');
    check(full.height === 390 && full.right <= row.left && row.right <= 844 && row.height > 0,
      `full screen: the screen ${JSON.stringify(full)}, its keys ${JSON.stringify(row)}`);
    check(differentShown(await page.shownScreen(full), intro) === null, 'full screen: the screen is not the snapshot');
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
    await page.waitFor('(s => s && s.frames > 0)(window.pcPage.state())', 20000, 'ringdemo to draw');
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
    await page.waitFor('(s => s.exitStatus === 0)(window.pcPage.state())', 10000, 'ringdemo to end by its key');
  },

  // Keys are the running program's wherever the focus is, but not the
  // browser's shortcuts; Tab leaves the screen once the program has ended.
  async focus(page) {
    await page.open(`${site()}?program=colortest`);
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 20000, 'colortest');
    await page.evaluate(`window.kept = {};
      window.addEventListener('keydown', (e) => { kept[(e.ctrlKey ? 'Ctrl+' : '') + e.key] = e.defaultPrevented; })`);
    for (const [n, selector] of [[2, '#console'], [3, '#status'], [4, '#pictures .hint']]) {
      await page.click(selector);
      await page.press('a');
      await page.waitFor(`(s => s.waits === ${n})(window.pcPage.state())`, 10000, `the key after a click on ${selector}`);
    }
    await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'F5', code: 'F5', windowsVirtualKeyCode: 116 });
    await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'r', code: 'KeyR', modifiers: 2,
      windowsVirtualKeyCode: 82 });
    const kept = await page.evaluate('kept');
    check(kept.a === true && kept.F5 === false && kept['Ctrl+r'] === false,
      `keys kept from the browser: ${JSON.stringify(kept)}`);
    check((await state(page)).waits === 4, 'F5 or Ctrl+R reached the program');
    await page.press('Tab');  // the program's while it runs: its last key
    await page.waitFor('(s => s.exitStatus === 0)(window.pcPage.state())', 10000, 'colortest to end on Tab');
    await page.evaluate("document.getElementById('screen').focus()");
    await page.press('Tab');
    const focused = await page.evaluate('document.activeElement.id');
    check(focused !== 'screen', 'Tab did not leave the screen after the end');

    // A page without the focus gets no keys: its screen asks for a tap or a
    // key while a program runs, until it has the focus again.
    await page.open(`${site()}?program=colortest`);
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 20000, 'colortest');
    const overlay = "document.getElementById('overlay').hidden";
    check(await page.evaluate(overlay), 'the overlay is shown on a page with the focus');
    const other = await page.browser.newPage();
    await page.browser.send('Target.activateTarget', { targetId: other.targetId });
    await page.waitFor(`!${overlay}`, 10000, 'the overlay on a page without the focus');
    await page.browser.send('Target.activateTarget', { targetId: page.targetId });
    await page.waitFor(overlay, 10000, 'the overlay to go with the focus back');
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
      await page.waitFor('navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)', 20000,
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
      await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 20000, 'the intro, offline');
      await page.press(' ');
      await page.waitFor('(s => s.waits === 2 && s.waitingFor === 1)(window.pcPage.state())', 20000,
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
      await page.waitFor(`caches.keys().then((names) => names.join() === '${kept.replace(version, 'newbuild')}')`, 20000,
        'the new build\'s files only');
    } finally {
      if (server) server.close();
      fs.rmSync(site2, { recursive: true, force: true });
    }
  },
};

main(cases);
