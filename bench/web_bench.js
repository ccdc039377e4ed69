// The page in headless Chromium: the kilobytes (1024 bytes) fetched to run
// velmork and the time from opening the page to its first console line
// (median of three fresh browsers); ringdemo's frames painted a second at
// rest and while the mouse moves, and the share of a core the whole
// browser (every process of it) and its page's main thread take then; and
// the computer's move at 23 matches in the page's build (in Chromium)
// against the same move native.
// node bench/web_bench.js <site folder> <move timer folder> <benchmarks program>
'use strict';
const { Browser, findChromium } = require('../tests/browser/cdp');
const { execFileSync } = require('child_process');
const fs = require('fs');
const { serve } = require('../tools/web/serve_web');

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
    await page.waitFor('(s => s && s.firstLineMs !== null)(window.pcPage.state())', 'the first line');
    const firstLineMs = (await page.evaluate('window.pcPage.state()')).firstLineMs;
    await page.waitFor('(s => s.waits === 1)(window.pcPage.state())', 'the intro');
    return { bytes, firstLineMs };
  } finally {
    await browser.close();
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }));

// CPU seconds used so far by every process of a process group (the
// browser, its renderers, its GPU and utility processes), from /proc.
function groupCpuSeconds(group) {
  let ticks = 0;
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
    } catch {
      continue;  // ended meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');  // from the state, field 3, on
    if (Number(fields[5 - 3]) === group) ticks += Number(fields[14 - 3]) + Number(fields[15 - 3]);  // utime, stime
  }
  return ticks / ticksPerSecond;
}

// Frames painted a second over seconds, with move(t) called every 8 ms
// when given; the share of a core the whole browser takes (its process
// group's CPU time over the wall time) and the page's main thread (its
// busy time).
async function ringdemoRun(browser, page, seconds, move) {
  const metrics = async () => Object.fromEntries((await page.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const before = await metrics();
  const painted = (await page.evaluate('window.pcPage.state()')).painted;
  const cpuBefore = groupCpuSeconds(browser.child.pid), start = Date.now();
  while (Date.now() - start < seconds * 1000) {
    if (move) await move(Date.now() - start);
    await sleep(8);
  }
  const cpuAll = (groupCpuSeconds(browser.child.pid) - cpuBefore) / ((Date.now() - start) / 1000);
  const after = await metrics();
  const shown = (await page.evaluate('window.pcPage.state()')).painted - painted;
  return { fps: shown / (after.Timestamp - before.Timestamp), cpuAll,
    cpu: (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp) };
}

async function ringdemo(chromium, url) {
  const browser = await Browser.launch(chromium);
  try {
    const page = await browser.newPage();
    await page.send('Performance.enable');
    await page.open(url);
    await page.waitFor('(s => s && s.frames > 0)(window.pcPage.state())', 'ringdemo to draw');
    const box = await page.evaluate(`(r => ({ left: r.left, top: r.top, width: r.width, height: r.height }))(
      document.getElementById('screen').getBoundingClientRect())`);
    await sleep(500);
    const rest = await ringdemoRun(browser, page, 3);
    // Round and round the screen's middle, a new position every 8 ms.
    const moving = await ringdemoRun(browser, page, 3, (t) => page.mouseTo(
      box.left + box.width * (0.5 + 0.3 * Math.cos(t / 300)), box.top + box.height * (0.5 + 0.3 * Math.sin(t / 300))));
    return { rest, moving };
  } finally {
    await browser.close();
  }
}

// The move at 23 matches in the page's build, in microseconds: the fastest of
// seven runs of 0.2 s on the wall clock, the native side's run length.
async function webMove(chromium, folder) {
  let server;
  const port = await new Promise((resolve) => { server = serve(folder, 0, resolve); });
  const browser = await Browser.launch(chromium);
  try {
    const page = await browser.newPage();
    await page.open(`http://127.0.0.1:${port}/`);
    await page.waitFor('window.timerLines.length > 0', 'the move timer');
    const line = (await page.evaluate('window.timerLines'))[0];
    const micros = /^move23_web_us: (\d+)$/.exec(line);
    if (!micros) throw new Error(`the move timer said "${line}"`);
    return Number(micros[1]);
  } finally {
    await browser.close();
    server.close();
  }
}

function nativeMove(benchmarks) {
  const out = execFileSync(benchmarks, ['--benchmark_filter=^move23_native'], { encoding: 'utf8' });
  return Number(out.match(/^move23_native_us: (.*)$/m)[1]);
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
    const ring = await ringdemo(chromium, `http://127.0.0.1:${port}/?program=ringdemo`);
    console.log(`web_ringdemo_fps_rest: ${ring.rest.fps.toFixed(1)}`);
    console.log(`web_ringdemo_fps_moving: ${ring.moving.fps.toFixed(1)}`);
    console.log(`web_ringdemo_cpu: ${ring.rest.cpu.toFixed(2)}`);
    console.log(`web_ringdemo_cpu_all_rest: ${ring.rest.cpuAll.toFixed(3)}`);
    console.log(`web_ringdemo_cpu_all_moving: ${ring.moving.cpuAll.toFixed(3)}`);
    const web = await webMove(chromium, process.argv[3]), native = nativeMove(process.argv[4]);
    console.log(`web_move23_vs_native: ${(web / native).toFixed(2)}`);
    console.log(`web_move23_vs_native_work_us: ${web}\nweb_move23_vs_native_limit_us: ${native.toFixed(0)}`);
  } finally {
    server.close();
  }
}

main().catch((e) => {
  console.error(`web bench: ${e.message}`);
  process.exit(1);
});
