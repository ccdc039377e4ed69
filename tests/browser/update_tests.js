// The page as deployed: a new build arrives whole, also from a host whose
// answers the browser may keep for an hour; a tab of the old build runs it
// whole or is told to reload; the page's files load with a progress line,
// and it runs under the server's content policy with no violation.
// node update_tests.js <case> <site folder> <host program folder> <data folder>
'use strict';
const crypto = require('crypto');
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const vm = require('vm');
const { main, check, workerList, state, site } = require('./browser_tests');
const { withTimeout } = require('./cdp');
const { serve } = require('../../tools/web/serve_web');

const SOURCE = path.join(__dirname, '../..');
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// A static host as many are: every answer may be kept by the browser for
// an hour.
function cachingHost(root, onListening) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://host').pathname).replace(/\/$/, '/index.html');
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) return res.writeHead(404).end();
    const type = TYPES[path.extname(file)] || 'application/octet-stream';
    return res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'max-age=3600' }).end(fs.readFileSync(file));
  });
  server.listen(0, '127.0.0.1', () => onListening(server.address().port));
  return server;
}

// The next build of the site, made beside it: index.html with one line
// changed, the worker and build.js written by the build's own step.
function nextBuild(folder) {
  const { version, files } = workerList(folder);
  const next = fs.mkdtempSync(path.join(os.tmpdir(), 'pc-web-next-'));
  fs.cpSync(folder, next, { recursive: true });
  const names = files.filter((name) => name !== './' && name !== 'build.js');
  const loaded = Object.keys(buildSizes(folder));
  const writeWorker = () => {
    const r = spawnSync('cmake', [`-DTEMPLATE=${SOURCE}/web/service_worker.js.in`, `-DOUTPUT=${next}/sw.js`,
      `-DBUILD_SCRIPT=${next}/build.js`, `-DSITE=${next}`, `-DFILES=${names.join(',')}`, `-DLOADED=${loaded.join(',')}`,
      '-P', `${SOURCE}/web/service_worker.cmake`], { encoding: 'utf8' });
    check(r.status === 0, `the build's worker step failed: ${r.stderr}`);
    return workerList(next).version;
  };
  // The step gives the same files the same version, and a change of one
  // file's content under the same names a new one.
  const again = writeWorker();
  check(again === version, `the worker step made again gives ${again}, the build ${version}`);
  const index = path.join(next, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</title>', ' (v2)</title>'));
  check(writeWorker() !== again, `index.html changed, and the worker's version is still ${again}`);
  return next;
}

// The sizes build.js gives the page, of the files it loads.
const buildSizes = (folder) => vm.runInNewContext(`${fs.readFileSync(path.join(folder, 'build.js'), 'utf8')};
  PAGE_BUILD.sizes`);

const sha = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

// Every cache of the origin, with each file's name and the hash of its content.
const cachedFiles = (page) => page.evaluate(`caches.keys().then((names) => Promise.all(names.map(async (name) => {
  const cache = await caches.open(name);
  const files = await Promise.all((await cache.keys()).map(async (request) => {
    const digest = await crypto.subtle.digest('SHA-256', await (await cache.match(request)).arrayBuffer());
    const hex = Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
    return [new URL(request.url).pathname.slice(1) || './', hex];
  }));
  return { name, files };
})))`);

// The caches hold one build only, that of the folder, every file as it is there.
async function checkOneBuild(page, folder, where) {
  const { version, files } = workerList(folder);
  const caches = await cachedFiles(page);
  check(caches.length === 1 && caches[0].name.endsWith(` ${version}`),
    `${where}: the caches are ${caches.map((c) => c.name).join(', ')}, not build ${version}'s alone`);
  const kept = new Map(caches[0].files);
  for (const name of files) {
    const hash = sha(fs.readFileSync(path.join(folder, name === './' ? 'index.html' : name)));
    check(kept.get(name) === hash, `${where}: ${name} in the cache is not build ${version}'s`);
  }
  check(kept.size === files.length, `${where}: the cache holds ${kept.size} files, the build ${files.length}`);
}

const title = (page) => page.evaluate('document.title');
const updateLine = (page) => page.evaluate(`document.getElementById('update').hidden ? null
  : document.getElementById('update').textContent`);
const controlled = (page) => page.waitFor('navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)',
  20000, 'the worker to take the page');

// Build v1 is visited, v2 deployed: the first visit after shows v1 and says
// a new version is ready; the second shows v2 with nothing of v1 in any
// cache; a tab left open on v1 goes on with the program it runs, runs it
// again from its memory, and is told to reload for another; its Reload
// shows v2.
async function updateOn(page, host, what) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pc-web-update-'));
  let server, next;
  try {
    const v1 = path.resolve(process.argv[3]);
    fs.cpSync(v1, folder, { recursive: true });
    const port = await new Promise((resolve) => { server = host(folder, resolve); });
    const url = `http://127.0.0.1:${port}/`;
    const v1Title = fs.readFileSync(path.join(folder, 'index.html'), 'utf8').match(/<title>(.*)<\/title>/)[1];

    await page.open(`${url}?program=velmork`);
    await controlled(page);
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 20000, `${what}: velmork on v1`);
    await checkOneBuild(page, v1, `${what}, v1`);

    // Half a deployment (the new worker, the old index.html): the new
    // worker does not take over, and no cache mixes the two.
    next = nextBuild(folder);
    fs.copyFileSync(path.join(next, 'sw.js'), path.join(folder, 'sw.js'));
    const settled = await page.evaluate(`navigator.serviceWorker.getRegistration().then((r) => new Promise((resolve) => {
      r.addEventListener('updatefound', () => {
        const worker = r.installing;
        worker.addEventListener('statechange', () => { if (worker.state !== 'installing') resolve(worker.state); });
      });
      r.update().catch(() => resolve('refused'));
    }))`);
    check(settled === 'redundant' || settled === 'refused', `${what}: the half-deployed build's worker is ${settled}`);
    await checkOneBuild(page, v1, `${what}, half deployed`);

    fs.cpSync(next, folder, { recursive: true });
    const v2 = workerList(folder).version;
    const second = await page.browser.newPage();
    await second.open(`${url}?program=colortest`);
    check(await title(second) === v1Title, `${what}: the first visit after the update is ${await title(second)}`);
    await second.waitFor(`document.getElementById('update').hidden === false`, 20000, `${what}: the new version line`);
    check(await updateLine(second) === 'A new version of this page is ready. Reload',
      `${what}: the first visit after the update says ${await updateLine(second)}`);

    // The tab left open on v1: velmork plays on, whole; another program
    // is not loaded from the new build, the tab is told to reload.
    await page.waitFor(`document.getElementById('update').hidden === false`, 20000, `${what}: the line in the v1 tab`);
    await page.browser.send('Target.activateTarget', { targetId: page.targetId });
    await page.press(' ');
    await page.waitFor('(s => s.waits === 2 && s.waitingFor === 1)(window.pcPage.state())', 20000,
      `${what}: velmork's first turn in the v1 tab`);
    await page.evaluate(`document.getElementById('program').value = 'colortest';
      document.getElementById('start').click()`);
    check(await updateLine(page) === 'A new version of this page is ready: reload it to run colortest. Reload',
      `${what}: the v1 tab says ${await updateLine(page)}`);
    check((await state(page)).program === 'velmork' && await page.evaluate("typeof Program_colortest === 'undefined'"),
      `${what}: the v1 tab loaded colortest from the new build`);
    // velmork again: it is all in the tab's memory, and starts afresh.
    await page.evaluate(`document.getElementById('program').value = 'velmork';
      document.getElementById('start').click()`);
    await page.waitFor('(s => s.waits === 1 && s.program === "velmork")(window.pcPage.state())', 20000,
      `${what}: velmork run again in the v1 tab`);
    check(await page.evaluate('document.title') === v1Title, `${what}: the v1 tab is ${await title(page)}`);
    // Should it ask all the same, the new worker refuses it a file.
    const refused = await page.evaluate("fetch(pageFiles.address('colortest.wasm')).then((r) => r.status)");
    check(refused === 409, `${what}: the new worker answers the v1 tab's request with ${refused}`);

    await second.open(`${url}?program=colortest`);
    check(await title(second) === `${v1Title} (v2)`, `${what}: the second visit after the update is ${await title(second)}`);
    await second.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 20000, `${what}: colortest on v2`);
    check(await updateLine(second) === null, `${what}: v2 says ${await updateLine(second)}`);
    await checkOneBuild(second, folder, `${what}, v2 (${v2})`);
    check(second.errors.length === 0, `${what}: page errors ${second.errors.join('; ')}`);

    const reloaded = new Promise((resolve) => page.browser.listeners.push((m) => {
      if (m.sessionId === page.sessionId && m.method === 'Page.loadEventFired') resolve();
    }));
    await page.click('#reload');
    await withTimeout(reloaded, 15000, `${what}: the Reload`);
    check(await title(page) === `${v1Title} (v2)`, `${what}: after Reload the page is ${await title(page)}`);
    await page.waitFor('(s => s && s.waits === 1 && s.program === "velmork")(window.pcPage.state())', 20000,
      `${what}: velmork on v2 after Reload`);
    await second.send('Target.closeTarget', { targetId: second.targetId }).catch(() => {});
  } finally {
    if (server) server.close();
    for (const made of [folder, next]) if (made) fs.rmSync(made, { recursive: true, force: true });
  }
}

// Each text the status line has shown, recorded from the page's first script on.
async function recordStatus(page) {
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `window.statusTexts = [];
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      new MutationObserver(() => statusTexts.push(status.textContent)).observe(status, { childList: true });
    });` });
}

const kb = (bytes) => Math.round(bytes / 1024);

// The progress lines shown: each of them "<program> is loading: n of total
// KB" with the same total, n growing, and more than a start and an end.
function checkProgress(texts, program, total) {
  const lines = texts.filter((t) => t.startsWith(`${program} is loading`));
  const parsed = lines.map((t) => /^\w+ is loading: (\d+) of (\d+) KB$/.exec(t));
  check(parsed.length >= 3 && parsed.every((m) => m && Number(m[2]) === total),
    `${program}: the progress lines are ${JSON.stringify(lines)}, not counts of ${total} KB`);
  const counts = parsed.map((m) => Number(m[1]));
  check(counts.every((n, i) => i === 0 || n >= counts[i - 1]) && new Set(counts).size >= 3,
    `${program}: the counts go ${counts.join(', ')}`);
}

const cases = {
  // On a slow line the status line counts the bytes of the program's files
  // against their total until it runs; pixo's samples are not among them,
  // and are fetched when one is chosen.
  async progress(page) {
    const sizes = buildSizes(process.argv[3]);
    await recordStatus(page);
    await page.send('Network.enable');
    // Every file over the line: none from the worker's cache, which would
    // have them at once once it has filled it.
    await page.send('Network.setBypassServiceWorker', { bypass: true });
    await page.send('Network.emulateNetworkConditions', { offline: false, latency: 100,
      downloadThroughput: 400000 / 8, uploadThroughput: 400000 / 8 });
    await page.open(`${site()}?program=velmork`);
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 60000, 'velmork at 400 kbit/s');
    const velmork = ['velmork.js', 'velmork.wasm', 'fixedsys.pcx', 'arial.pcx', 'pozadi.pcx', 'sirka.pcx'];
    checkProgress(await page.evaluate('statusTexts'), 'velmork', kb(velmork.reduce((sum, n) => sum + sizes[n], 0)));
    check(await page.evaluate("document.getElementById('status').textContent") === 'velmork is running',
      'the status line after the load');

    await page.open(`${site()}?program=pixo`);
    await page.waitFor('(s => s && s.waitingFor === 3)(window.pcPage.state())', 60000, "pixo's prompt");
    const fetched = () => page.evaluate("performance.getEntriesByType('resource').map((e) => e.name).join(' ')");
    check(!/krajina|mozaika/.test(await fetched()), `pixo fetched a sample before one was chosen: ${await fetched()}`);
    checkProgress(await page.evaluate('statusTexts'), 'pixo', kb(sizes['pixo.js'] + sizes['pixo.wasm']));
    await page.evaluate("statusTexts.length = 0; document.querySelector('.sample[data-name=\"mozaika.pcx\"]').click()");
    await page.waitFor('(s => s.waits === 2 && s.waitingFor === 1)(window.pcPage.state())', 60000, 'the sample');
    check(/mozaika/.test(await fetched()) && !/krajina/.test(await fetched()), `pixo fetched ${await fetched()}`);
    checkProgress(await page.evaluate('statusTexts'), 'pixo', kb(sizes['mozaika.pcx']));
  },

  // The page under its server's content policy: the policy is in force (an
  // inline script is refused and reported), and the page's own work, its
  // modules, worker, canvas, samples and screenshot, reports no violation.
  async policy(page) {
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `window.violations = [];
      document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective + ' ' + e.blockedURI));` });
    await page.open(`${site()}?program=velmork`);
    await page.evaluate(`document.head.appendChild(Object.assign(document.createElement('script'),
      { textContent: 'window.inlineRan = true' }))`);
    await page.waitFor('violations.length > 0', 10000, 'the inline script to be reported');
    check(await page.evaluate('window.inlineRan === undefined'), 'an inline script ran under the policy');

    for (const url of [`${site()}?program=velmork`, `${site()}?program=pixo`]) {
      await page.open(url);
      await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 20000, `${url}: the first wait`);
      await page.waitFor('navigator.serviceWorker.ready.then(() => true)', 20000, 'the worker');
    }
    await page.evaluate("document.querySelector('.sample[data-name=\"krajina.pcx\"]').click()");
    await page.waitFor('(s => s.waits === 2 && s.waitingFor === 1)(window.pcPage.state())', 20000, 'the sample');
    await page.click('#screenshot');
    await page.press('Escape');
    await page.waitFor('(s => s.exitStatus !== null)(window.pcPage.state())', 20000, 'pixo to end');
    const violations = await page.evaluate('violations');
    check(violations.length === 0 && page.errors.length === 0,
      `violations of the policy: ${violations.join('; ')}; page errors: ${page.errors.join('; ')}`);
  },

  async update(page) {
    await updateOn(page, cachingHost, 'a host that sends max-age=3600');
  },
  async update_own_server(page) {
    await updateOn(page, (root, listening) => serve(root, 0, listening), 'the page\'s own server');
  },
};

main(cases);
