// The page's weight and start-up in headless Chromium: the kilobytes (1024
// bytes) fetched to run velmork and the time from opening the page to its
// first console line (median of three fresh browsers).
// node bench/web_bench.js <site folder>
'use strict';
const { Browser, findChromium } = require('../tests/browser/cdp');
const { serve } = require('../tools/serve_web');

async function once(chromium, url) {
  const browser = await Browser.launch(chromium);
  try {
    const page = await browser.newPage();
    await page.send('Network.enable');
    await page.send('Network.setCacheDisabled', { cacheDisabled: true });
    let bytes = 0;
    browser.listeners.push((m) => {
      if (m.sessionId === page.sessionId && m.method === 'Network.loadingFinished') bytes += m.params.encodedDataLength;
    });
    await page.open(url);
    await page.waitFor('(s => s && s.firstLineMs !== null)(window.pcPage.state())', 30000, 'the first line');
    const firstLineMs = (await page.evaluate('window.pcPage.state()')).firstLineMs;
    await page.waitFor('(s => s.waits === 1)(window.pcPage.state())', 30000, 'the intro');
    return { bytes, firstLineMs };
  } finally {
    await browser.close();
  }
}

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log('web_page_kb: skipped (no chromium)');
    return;
  }
  let server;
  const port = await new Promise((resolve) => { server = serve(process.argv[2], 0, resolve); });
  try {
    const runs = [];
    for (let i = 0; i < 3; ++i) runs.push(await once(chromium, `http://127.0.0.1:${port}/?program=velmork`));
    runs.sort((a, b) => a.firstLineMs - b.firstLineMs);
    console.log(`web_page_kb: ${Math.round(Math.max(...runs.map((r) => r.bytes)) / 1024)}`);
    console.log(`web_first_line_ms: ${Math.round(runs[1].firstLineMs)}`);
  } finally {
    server.close();
  }
}

main().catch((e) => {
  console.error(`web bench: ${e.message}`);
  process.exit(1);
});
