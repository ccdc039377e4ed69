// A screenshot of the web page with velmork at its intro, for the README, on
// a desktop window or a phone held upright (touch, its key row shown):
// node tools/data/page_screenshot.js <site folder> <output.png> [desktop|phone]
'use strict';
const fs = require('fs');
const { Browser, findChromium } = require('../../tests/browser/cdp');
const { serve } = require('../web/serve_web');

const DEVICES = {
  desktop: [1320, 620, 1, false],
  phone: [390, 844, 2, true],
};

async function main() {
  const [site, output, device = 'desktop'] = process.argv.slice(2);
  if (!DEVICES[device]) throw new Error(`no device ${device} (${Object.keys(DEVICES).join(', ')})`);
  let server;
  const port = await new Promise((resolve) => { server = serve(site, 0, resolve); });
  const browser = await Browser.launch(findChromium());
  try {
    const page = await browser.newPage();
    await page.viewport(...DEVICES[device]);
    await page.open(`http://127.0.0.1:${port}/?program=velmork`);
    await page.waitFor('(s => s && s.waits === 1)(window.pcPage.state())', 'the intro');
    await page.evaluate('document.activeElement.blur()');  // no focus ring in the picture
    const shot = await page.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(output, Buffer.from(shot.data, 'base64'));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`page screenshot: ${e.message}`);
  process.exit(1);
});
