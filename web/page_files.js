// The page's own files: fetched as files of this page's build, their bytes
// counted as they arrive, and kept for offline play by the service worker.
// When a newer build's worker has taken over, this page loads nothing
// more (the worker would hand it the other build's files) and says so in
// one line with a Reload button.
'use strict';
const pageFiles = (() => {
  let outdated = false;
  const arrived = new Map();  // bytes of each file fetched so far
  let onArrival = () => {};
  let inFlight = 0;  // files being fetched
  let workerWanted = false;

  function showLine(text) {
    document.getElementById('update-text').textContent = text;
    document.getElementById('update').hidden = false;
    if (typeof fitScreen === 'function') fitScreen();  // the line takes room from the screen
  }

  function markOutdated() {
    if (outdated) return;
    outdated = true;
    showLine('A new version of this page is ready.');
  }

  // The worker says which build it serves; another than the page's own
  // (a new build has taken over, or took over a page loaded from the
  // network before it) makes the page outdated.
  function askTheWorker() {
    const worker = navigator.serviceWorker.controller;
    if (worker) worker.postMessage('build?');
  }

  function counted(name, bytes) {
    arrived.set(name, bytes);
    onArrival();
  }

  // A file of this build, its address naming the build (a worker of another
  // refuses it); its bytes are counted as they come.
  async function load(name) {
    if (outdated) throw new Error(`${name}: not loaded, the page is outdated`);
    ++inFlight;
    try {
      return await fetchCounted(name);
    } finally {
      --inFlight;
      registerWhenIdle();
    }
  }

  async function fetchCounted(name) {
    const response = await fetch(address(name));
    if (response.status === 409) markOutdated();
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    const reader = response.body.getReader();
    const parts = [];
    for (let length = 0; ;) {
      const { done, value } = await reader.read();
      if (done) return new Uint8Array(await new Blob(parts).arrayBuffer());
      parts.push(value);
      counted(name, length += value.length);
    }
  }

  const address = (name) => `${name}?build=${PAGE_BUILD.version}`;
  const size = (name) => (Object.hasOwn(PAGE_BUILD.sizes, name) ? PAGE_BUILD.sizes[name] : 0);

  // The worker fetches every file of the site to keep it: on a slow line
  // not before the files the page is waiting for are here.
  function registerWhenIdle() {
    if (!workerWanted || inFlight) return;
    workerWanted = false;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(() => {});
  }

  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.addEventListener('message', (e) => {
      if (e.data && typeof e.data.build === 'string' && e.data.build !== PAGE_BUILD.version) markOutdated();
    });
    navigator.serviceWorker.addEventListener('controllerchange', askTheWorker);
    askTheWorker();
    window.addEventListener('load', () => {
      workerWanted = true;
      registerWhenIdle();
    });
  }
  document.getElementById('reload').addEventListener('click', () => location.reload());

  return {
    load,
    address,
    // A file loaded another way (a script element): all its bytes at once.
    arrivedWhole: (name) => counted(name, size(name)),
    // The bytes of these files arrived so far, and of them all.
    progress: (names) => names.reduce((sum, name) => ({
      done: sum.done + Math.min(arrived.get(name) || 0, size(name)), total: sum.total + size(name),
    }), { done: 0, total: 0 }),
    whenBytesArrive: (callback) => { onArrival = callback; },
    current: () => !outdated,
    // Said when something of the site was to be loaded by an outdated page.
    refused: (what) => showLine(`A new version of this page is ready: reload it to ${what}.`),
  };
})();
