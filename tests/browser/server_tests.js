// The page's static server: regular files of its folder only, streamed, never
// kept stale in a cache, and no request that can end or stall it.
// node server_tests.js <site folder>
'use strict';
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const { serve } = require('../../tools/web/serve_web');

function request(port, method, target) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: target, timeout: 5000 }, (res) => {
      let bytes = 0;
      res.on('data', (d) => { bytes += d.length; });
      // A file served is asked for again each time: a new build is never hidden by an old copy.
      const fresh = res.statusCode !== 200 || res.headers['cache-control'] === 'no-cache';
      res.on('end', () => resolve({ status: fresh ? res.statusCode : `${res.statusCode} without no-cache`,
        length: res.headers['content-length'], bytes }));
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
  ['GET', '/inside.js', 200],  // a symlink that stays inside
  ['GET', '/../../../etc/passwd', 404],  // the address's dots resolve inside the folder
  ['GET', '/%2e%2e/%2e%2e/etc/passwd', 404],
  ['GET', '/..%2f..%2f..%2fetc%2fpasswd', 404],  // decoded slashes too
  ['GET', '/root/etc/hostname', 403],  // symlinks out
  ['GET', '/secret.txt', 403],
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
  const script = path.join(__dirname, '../../tools/web/serve_web.js');
  for (const port of ['abc', '-1', '65536', '80x', '']) {
    const r = spawnSync(process.execPath, [script, web, port], { encoding: 'utf8', timeout: 5000 });
    const lines = r.stderr.trim().split('\n');
    if (r.status !== 2 || lines.length !== 1 || !lines[0].includes('is not a port')) {
      failures.push(`port "${port}": status ${r.status}, said ${JSON.stringify(r.stderr)}`);
    }
  }
}

async function main() {
  const { site, web } = makeSite(path.resolve(process.argv[2]));
  let server;
  const port = await new Promise((resolve) => { server = serve(web, 0, resolve); });
  const failures = [];
  const failed = (e) => ({ status: e.message });
  try {
    for (const [method, target, expected] of CASES) {
      // Each request after the last: a request that ended the server fails the next.
      const r = await request(port, method, target).catch(failed);
      if (r.status !== expected) failures.push(`${method} ${target}: ${r.status}, expected ${expected}`);
    }
    const size = fs.statSync(path.join(web, 'page.js')).size;
    const head = await request(port, 'HEAD', '/page.js').catch(failed);
    if (Number(head.length) !== size || head.bytes !== 0) failures.push(`HEAD: length ${head.length}, ${head.bytes} bytes`);
    const get = await request(port, 'GET', '/page.js').catch(failed);
    if (get.bytes !== size) failures.push(`GET /page.js: ${get.bytes} bytes of ${size}`);
    checkPorts(web, failures);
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
