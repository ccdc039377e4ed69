// The page's static server: files of its folder only, never kept stale in a
// cache, and no request that can end it. node server_tests.js <site folder>
'use strict';
const http = require('http');
const path = require('path');
const { serve } = require('../../tools/serve_web');

function request(port, method, target) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, method, path: target, timeout: 5000 }, (res) => {
      res.resume();
      // A file served is asked for again each time: a new build is never hidden by an old copy.
      const fresh = res.statusCode !== 200 || res.headers['cache-control'] === 'no-cache';
      res.on('end', () => resolve(fresh ? res.statusCode : `${res.statusCode} without no-cache`));
    });
    req.on('timeout', () => req.destroy(new Error(`${method} ${target}: no answer`)));
    req.on('error', reject);
    req.end();
  });
}

const CASES = [
  ['GET', '/', 200],
  ['GET', '/page.js', 200],
  ['GET', '/../../../etc/passwd', 404],  // the address's dots resolve inside the folder
  ['GET', '/%2e%2e/%2e%2e/etc/passwd', 404],
  ['GET', '/..%2f..%2f..%2fetc%2fpasswd', 403],  // decoded slashes would climb out
  ['GET', '/..%2fweb-cmake%2fCMakeCache.txt', 403],  // a sibling whose name starts with the folder's
  ['GET', '/%00', 400],
  ['GET', '/page.js%00.png', 400],
  ['GET', '/%E0%A4%A', 400],
  ['GET', '/missing.pcx', 404],
  ['POST', '/page.js', 405],
];

async function main() {
  let server;
  const port = await new Promise((resolve) => { server = serve(path.resolve(process.argv[2]), 0, resolve); });
  const failures = [];
  try {
    for (const [method, target, expected] of CASES) {
      // Each request after the last: a request that ended the server fails the next.
      const status = await request(port, method, target).catch((e) => e.message);
      if (status !== expected) failures.push(`${method} ${target}: ${status}, expected ${expected}`);
    }
  } finally {
    server.close();
  }
  if (failures.length) {
    console.error(`FAIL\n${failures.join('\n')}`);
    process.exit(1);
  }
  console.log('PASS');
}

main();
