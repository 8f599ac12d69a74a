// Serves the browser build's folder on 127.0.0.1 only, with the types browsers insist on
// (application/wasm streams) and gzip for whoever asks. No file outside the folder is served.
//
//   node serve.mjs FOLDER [PORT]      prints the address, serves until stopped
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json',
};

export function serve(folder, port = 0) {
  const root = fs.realpathSync(folder);
  const server = http.createServer((req, res) => {
    let file;
    try {
      const wanted = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      file = path.join(root, path.normalize(wanted === '/' ? '/index.html' : wanted));
      file = fs.realpathSync(file);
    } catch {
      file = null;
    }
    if (!file || (file !== root && !file.startsWith(root + path.sep)) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { 'content-type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    const headers = { 'content-type': types[path.extname(file)] || 'application/octet-stream',
                      'cache-control': 'no-cache' };
    const body = fs.readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && body.length > 1024) {
      headers['content-encoding'] = 'gzip';
      res.writeHead(200, headers);
      res.end(zlib.gzipSync(body, { level: 6 }));
    } else {
      res.writeHead(200, headers);
      res.end(body);
    }
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port || 8080));
  console.log(`serving ${folder} at http://127.0.0.1:${server.address().port}/`);
}
