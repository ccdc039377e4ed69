// The page's static server: regular files of its folder only, streamed, never
// kept stale in a cache, no request that can end or stall it, and no
// descriptor left open by a client that goes.
// node server_tests.js <site folder>
'use strict';
const http = require('http');
const net = require('net');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const { serve } = require('../../tools/web/serve_web');

const SCRIPT = path.join(__dirname, '../../tools/web/serve_web.js');
const POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'none'; " +
  "frame-ancestors 'none'; form-action 'self'";

function request(port, method, target, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: target, headers, timeout: 5000 }, (res) => {
      let bytes = 0;
      res.on('data', (d) => { bytes += d.length; });
      // A file served is asked for again each time: a new build is never hidden by an old copy.
      const fresh = res.statusCode !== 200 || res.headers['cache-control'] === 'no-cache';
      // Every answer, a refusal too, is of its stated type; what can be a
      // document or is asked for as a worker keeps the page to its own scripts.
      const runs = /^text\/(html|plain)/.test(res.headers['content-type'])
        || ['worker', 'serviceworker'].includes(headers['Sec-Fetch-Dest']);
      const safe = res.headers['x-content-type-options'] === 'nosniff'
        && res.headers['content-security-policy'] === (runs ? POLICY : undefined);
      const status = !fresh ? `${res.statusCode} without no-cache`
        : !safe ? `${res.statusCode} with ${JSON.stringify(res.headers)}` : res.statusCode;
      res.on('end', () => resolve({ status, length: res.headers['content-length'], bytes }));
    });
    req.on('timeout', () => req.destroy(new Error(`${method} ${target}: no answer`)));
    req.on('error', reject);
    req.end();
  });
}

// A copy of the folder with things in it that must not be served.
function makeSite(source) {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'pc-serve-'));
  fs.cpSync(source, path.join(site, 'web'), { recursive: true });
  const web = path.join(site, 'web');
  fs.writeFileSync(path.join(site, 'secret.txt'), 'outside\n');
  fs.linkSync(path.join(site, 'secret.txt'), path.join(web, 'linked.txt'));
  fs.writeFileSync(path.join(web, 'twice.js'), 'inside\n');
  fs.linkSync(path.join(web, 'twice.js'), path.join(web, 'again.js'));
  fs.symlinkSync('/', path.join(web, 'root'));
  fs.symlinkSync('../secret.txt', path.join(web, 'secret.txt'));
  fs.symlinkSync('/dev/zero', path.join(web, 'zero.pcx'));
  fs.symlinkSync('page.js', path.join(web, 'inside.js'));
  fs.mkdirSync(path.join(site, 'web-cmake'));
  fs.writeFileSync(path.join(site, 'web-cmake', 'CMakeCache.txt'), 'outside\n');
  fs.symlinkSync('../web-cmake', path.join(web, 'sibling'));
  spawnSync('mkfifo', [path.join(web, 'fifo.pcx')]);
  return { site, web };
}

const CASES = [
  ['GET', '/', 200],
  ['GET', '/page.js', 200],
  ['HEAD', '/page.js', 200],
  ['GET', '/icon-192.png', 200],  // no document, no policy
  ['GET', '/page.js', 200, { 'Sec-Fetch-Dest': 'serviceworker' }],  // a worker: the policy
  ['GET', '/inside.js', 200],  // a symlink that stays inside
  ['GET', '/../../../etc/passwd', 404],  // the address's dots resolve inside the folder
  ['GET', '/%2e%2e/%2e%2e/etc/passwd', 404],
  ['GET', '/..%2f..%2f..%2fetc%2fpasswd', 404],  // decoded slashes too
  ['GET', '/root/etc/hostname', 403],  // symlinks out
  ['GET', '/secret.txt', 403],
  ['GET', '/linked.txt', 403],  // hard links: the outside file's, or any file's second name
  ['GET', '/twice.js', 403],
  ['HEAD', '/again.js', 403],
  ['GET', '/zero.pcx', 403],  // not regular files
  ['GET', '/fifo.pcx', 403], ['GET', '/fifo.pcx', 403], ['GET', '/fifo.pcx', 403], ['GET', '/fifo.pcx', 403],
  ['HEAD', '/fifo.pcx', 403],
  ['GET', '/sibling/CMakeCache.txt', 403],  // a sibling whose name starts with the folder's
  ['GET', '/%00', 400],
  ['GET', '/page.js%00.png', 400],
  ['GET', '/%E0%A4%A', 400],
  ['GET', '/missing.pcx', 404],
  ['POST', '/page.js', 405],
  ['GET', '/page.js', 200],  // still serving after all that
];

// The command line's port: anything but a number from 0 to 65535 is one
// line and status 2.
function checkPorts(web, failures) {
  for (const port of ['abc', '-1', '65536', '80x', '']) {
    const r = spawnSync(process.execPath, [SCRIPT, web, port], { encoding: 'utf8', timeout: 5000 });
    const lines = r.stderr.trim().split('\n');
    if (r.status !== 2 || lines.length !== 1 || !lines[0].includes('is not a port')) {
      failures.push(`port "${port}": status ${r.status}, said ${JSON.stringify(r.stderr)}`);
    }
  }
}

// A request on a socket of its own that goes when `gone` says so: at once
// (before the answer), or at the first bytes of the body.
function dropped(port, target, gone) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.write(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n`);
      if (gone === 'before') socket.destroy();
    });
    let seen = '';
    socket.on('data', (d) => {
      seen += d.toString('latin1');
      const head = seen.indexOf('\r\n\r\n');
      if (head >= 0 && seen.length > head + 4) socket.destroy();
    });
    socket.on('close', resolve);
    socket.on('error', () => {});
  });
}

// The server as ./run web starts it, in a process of its own, so that its
// descriptors are its own: clients gone before, during and after the answer
// leave none open. A file larger than the sockets' buffers is still being
// sent when its client goes.
async function checkDescriptors(web, failures) {
  fs.writeFileSync(path.join(web, 'large.pcx'), Buffer.alloc(16 << 20, 7));
  const child = spawn(process.execPath, [SCRIPT, web, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const port = await new Promise((resolve, reject) => {
      let out = '';
      child.stdout.on('data', (d) => {
        out += d;
        const m = /127\.0\.0\.1:(\d+)\//.exec(out);
        if (m) resolve(Number(m[1]));
      });
      child.on('exit', () => reject(new Error('the server ended before it listened')));
    });
    const open = () => fs.readdirSync(`/proc/${child.pid}/fd`).length;
    await request(port, 'GET', '/page.js');
    const before = open();
    for (let i = 0; i < 500; i += 50) {
      await Promise.all(Array.from({ length: 50 }, () => dropped(port, '/page.js', 'before')));
    }
    for (let i = 0; i < 100; i += 10) {
      await Promise.all(Array.from({ length: 10 }, () => dropped(port, '/large.pcx', 'during')));
    }
    for (let i = 0; i < 20; ++i) await request(port, 'GET', '/index.html');
    // Each answer's end reaches the server after its client's: the last
    // request answered, the closes still come, so the count is watched until
    // it is back (a descriptor left open never is).
    const r = await request(port, 'GET', '/page.js').catch((e) => ({ status: e.message }));
    if (r.status !== 200) failures.push(`after the dropped requests: ${r.status}`);
    let now = open();
    for (const deadline = Date.now() + 20000; now > before && Date.now() < deadline; now = open()) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    if (now > before) failures.push(`${now - before} descriptors left open by the server after clients went`);
  } finally {
    child.kill();
  }
}

async function main() {
  const { site, web } = makeSite(path.resolve(process.argv[2]));
  let server;
  const port = await new Promise((resolve) => { server = serve(web, 0, resolve); });
  const failures = [];
  const failed = (e) => ({ status: e.message });
  try {
    for (const [method, target, expected, headers] of CASES) {
      // Each request after the last: a request that ended the server fails the next.
      const r = await request(port, method, target, headers).catch(failed);
      if (r.status !== expected) failures.push(`${method} ${target}: ${r.status}, expected ${expected}`);
    }
    const size = fs.statSync(path.join(web, 'page.js')).size;
    const head = await request(port, 'HEAD', '/page.js').catch(failed);
    if (Number(head.length) !== size || head.bytes !== 0) failures.push(`HEAD: length ${head.length}, ${head.bytes} bytes`);
    const get = await request(port, 'GET', '/page.js').catch(failed);
    if (get.bytes !== size) failures.push(`GET /page.js: ${get.bytes} bytes of ${size}`);
    checkPorts(web, failures);
    await checkDescriptors(web, failures);
  } finally {
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
  if (failures.length) {
    console.error(`FAIL\n${failures.join('\n')}`);
    process.exit(1);
  }
  console.log('PASS');
}

main();
