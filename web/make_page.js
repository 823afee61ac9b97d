// Puts the page together: node make_page.js WEB_SOURCE_DIR MODULE_DIR
// NODE_MODULES VERSION OUTPUT. Every script, the style and the WebAssembly of
// the modules (deflated by fflate, in base64) go inside the one HTML
// file, so that it works opened from disk and asks nothing of any server;
// what the page's worker runs stands there as text, started from a blob.
'use strict';
const fs = require('fs');
const path = require('path');

const [webDir, moduleDir, nodeModules, version, output] = process.argv.slice(2);
const fflate = require(path.join(nodeModules, 'fflate'));
const read = (file) => fs.readFileSync(file, 'utf8');

// A script's text as the body of an inline <script>: nothing in it may end
// the element early.
const inline = (text) => text.replace(/<\/(script)/gi, '<\\/$1').replace(/<!--/g, '<\\!--');

const modules = {
  cut: 'd88cut_page', info: 'd88info_page', put: 'd88put_page', patch: 'd88patch_page', diff: 'd88diff_page',
  conv: 'd88conv_page', ls: 'd88ls_page', get: 'd88get_page',
};
const wasm = {};
for (const [key, name] of Object.entries(modules)) {
  const bytes = fs.readFileSync(path.join(moduleDir, `${name}.wasm`));
  wasm[key] = Buffer.from(fflate.deflateSync(bytes, { level: 9 })).toString('base64');
}

// What the worker runs: the libraries, the modules and their WebAssembly.
const worker = [
  read(path.join(nodeModules, 'fflate/umd/index.js')),
  ...['crc32', 'md5', 'sha1'].map((a) => read(path.join(nodeModules, `hash-wasm/dist/${a}.umd.min.js`))),
  read(path.join(webDir, 'hashing.js')),
  ...Object.values(modules).map((name) => read(path.join(moduleDir, `${name}.js`))),
  `const D88_WASM = ${JSON.stringify(wasm)};`,
  read(path.join(webDir, 'page/worker.js')),
].join('\n;\n');
// What the page runs: early.js in the head, before anything can be given to
// it, and the rest after the page's elements.
const early = read(path.join(webDir, 'page/early.js'));
const scripts = ['client.js', 'picture.js', 'bytes.js', 'page.js'].map((f) => read(path.join(webDir, 'page', f)));

const page = read(path.join(webDir, 'page/page.html'))
  .replace('@VERSION@', () => version)
  .replace('/*@STYLE@*/', () => read(path.join(webDir, 'page/page.css')))
  .replace('<!--@EARLY@-->', () => `<script>${inline(early)}</script>`)
  .replace('<!--@SCRIPTS@-->', () => [
    `<script type="text/plain" id="d88-worker">${inline(worker)}</script>`,
    ...scripts.map((s) => `<script>${inline(s)}</script>`),
  ].join('\n'));
fs.writeFileSync(output, page);
