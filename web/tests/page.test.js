// The page in headless Chromium (puppeteer-core), opened from file://, checked
// against the native d88cut and d88info on the same images.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const env = process.env;
const pageUrl = `file://${env.D88_PAGE}`;
const sjis = new TextDecoder('shift_jis');
const fiveNames = ['PROG1', 'PROG2', 'NORMAL', 'SASURAI', 'POCO'];
let browser;

before(async () => {
  fs.mkdirSync(env.D88_SHOTS, { recursive: true });
  browser = await puppeteer.launch({
    executablePath: env.D88_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox'],
  });
});
after(async () => { if (browser) await browser.close(); });

function scratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'd88page-'));
}

// The native d88cut run on a copy of `image` in a fresh directory, its two
// streams into one pipe as a terminal shows them.
function nativeCut(image) {
  const dir = scratch();
  fs.copyFileSync(image, path.join(dir, 'in.d88'));
  const run = spawnSync('/bin/sh', ['-c', '"$0" in.d88 2>&1', env.D88CUT], { cwd: dir });
  const files = {};
  for (const name of fs.readdirSync(dir)) {
    if (name !== 'in.d88') files[name] = fs.readFileSync(path.join(dir, name));
  }
  return { status: run.status, console: run.stdout, files };
}

function nativeInfo(image) {
  return JSON.parse(execFileSync(env.D88INFO, ['--json', image]));
}

// A fresh tab on the page, recording page errors, console errors and every
// request; downloads go to a scratch directory.
async function openPage(width = 1100) {
  const page = await browser.newPage();
  const seen = { errors: [], requests: [] };
  page.on('pageerror', (error) => seen.errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') seen.errors.push(message.text()); });
  page.on('request', (request) => seen.requests.push(request.url()));
  await page.setViewport({ width, height: 900 });
  const downloads = scratch();
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  const start = Date.now();
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-state=ready]', { timeout: 15000 });
  return { page, seen, downloads, openToReady: Date.now() - start };
}

// Gives the files to the input and waits for the page to finish with them.
async function give(page, selector, files) {
  const runs = await page.evaluate(() => Number(document.body.dataset.runs || 0));
  const input = await page.$(selector);
  await input.uploadFile(...files);
  await page.waitForFunction((n) => Number(document.body.dataset.runs || 0) > n, { timeout: 60000 }, runs);
}

// Clicks the link that downloads `name` and reads the file once it is whole.
async function download(session, name) {
  await session.page.click(`a[download="${name}"]`);
  const file = path.join(session.downloads, name);
  for (let i = 0; i < 200; ++i) {
    if (fs.existsSync(file) && !fs.readdirSync(session.downloads).some((f) => f.endsWith('.crdownload'))) {
      return fs.readFileSync(file);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`${name} was not downloaded`);
}

// Only the page itself, and the blob: URLs of its own downloads.
function assertNoNetwork(seen) {
  const outside = seen.requests.filter((url) => url !== pageUrl && !url.startsWith('blob:') && !url.startsWith('data:'));
  assert.deepEqual(outside, []);
}

test('sample: report, console lines, five downloads and the ZIP equal the native cut', async () => {
  const session = await openPage();
  const { page, seen } = session;
  await give(page, '#image', [env.D88_SAMPLE]);
  const text = await page.$eval('main', (e) => e.innerText);
  const info = nativeInfo(env.D88_SAMPLE);
  const disk0 = info.disks[0];
  assert.match(text, /Disk 0: "SYNTH1", Disk A/);
  assert.match(text, /Disk 1: "SYNTH2", Disk B/);
  for (const of of [disk0.stored, disk0.payload, ...disk0.cut_rows]) {
    for (const key of ['crc32', 'md5', 'sha1']) assert.ok(text.includes(of[key]), `${key} ${of[key]}`);
  }

  const native = nativeCut(env.D88_SAMPLE);
  assert.equal(await page.$eval('#console', (e) => e.textContent), sjis.decode(native.console));
  const names = await page.$$eval('#file-links a', (links) => links.map((a) => a.getAttribute('download')));
  assert.deepEqual(names.slice(0, 5), fiveNames);
  assert.equal(names.length, 6);
  assert.match(names[5], /\.zip$/);
  for (const name of fiveNames) {
    assert.ok((await download(session, name)).equals(native.files[name]), name);
  }
  const zip = path.join(session.downloads, names[5]);
  await download(session, names[5]);
  const unzipped = scratch();
  execFileSync(env.PYTHON3, ['-c', 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])', zip, unzipped]);
  assert.deepEqual(fs.readdirSync(unzipped).sort(), [...fiveNames].sort());
  for (const name of fiveNames) {
    assert.ok(fs.readFileSync(path.join(unzipped, name)).equals(native.files[name]), `${name} in the ZIP`);
  }

  const cells = await page.$$eval('details.disk:first-of-type svg[role=img] rect', (r) => r.length);
  assert.ok(cells >= 1280, `${cells} cells drawn for disk 0`);
  await page.screenshot({ path: path.join(env.D88_SHOTS, 'sample.png'), fullPage: true });
  assert.deepEqual(seen.errors, []);
  assertNoNetwork(seen);
  console.log(`page open to ready: ${session.openToReady} ms`);
  await page.close();
});

test('marked, short and missing sectors are flagged in the report and the picture', async () => {
  const image = path.join(env.D88_IMAGES, 'marked.d88');
  const { page, seen } = await openPage();
  await give(page, '#image', [image]);
  const text = await page.$eval('main', (e) => e.innerText);
  const rows = nativeInfo(image).disks[0].cut_rows;
  const prog2 = rows.find((r) => r.name === 'PROG2');
  assert.match(prog2.marked_text, /data CRC error \(0xB0\)/);
  assert.ok(text.includes(prog2.marked_text));
  for (const row of rows.filter((r) => r.stop)) {
    assert.ok(text.includes(`stops at track ${row.stop.track} R ${row.stop.r} (C ${row.stop.c} H ${row.stop.h}): ${row.stop.reason}`), row.name);
  }
  const native = nativeCut(image);
  assert.equal(await page.$eval('#console', (e) => e.textContent), sjis.decode(native.console));
  const titles = await page.$$eval('details.disk:first-of-type svg title', (t) => t.map((e) => e.textContent));
  assert.ok(titles.some((t) => t.startsWith('track 68 C 34 H 0 R 3 ') && t.includes('PROG2') && t.includes('marked: data CRC error (0xB0)')));
  assert.ok(titles.some((t) => t.startsWith('track 72 C 36 H 0 R 6 ') && t.includes('POCO') && t.includes('missing')));
  assert.ok(titles.some((t) => t.startsWith('track 4 C 2 H 0 R 3 ') && t.includes('NORMAL') && t.includes('short: holds 100 of 256 bytes')));
  // Track 43 is absent: its row holds the cut's missing sectors, in its place.
  const tracks = await page.$$eval('details.disk:first-of-type g.track', (g) => g.map((e) => e.getAttribute('aria-label')));
  const numbers = tracks.map((label) => Number(/^track (\d+):/.exec(label)[1]));
  assert.deepEqual(numbers, [...numbers].sort((a, b) => a - b));
  assert.match(tracks[numbers.indexOf(43)], /^track 43: 0 records; track 43 C 21 H 1 R 1 N 1; SASURAI; missing/);
  await page.screenshot({ path: path.join(env.D88_SHOTS, 'marked.png'), fullPage: true });
  assert.deepEqual(seen.errors, []);
  assertNoNetwork(seen);
  await page.close();
});

test('junk, an empty file and one above the memory limit get words and no links, without a page error', async () => {
  const dir = scratch();
  fs.writeFileSync(path.join(dir, 'empty.d88'), '');
  // Sparse: 257 MiB of zeros, above the 256 MiB the tools read into memory.
  fs.closeSync(fs.openSync(path.join(dir, 'big.d88'), 'w'));
  fs.truncateSync(path.join(dir, 'big.d88'), 257 * 1024 * 1024);
  const cases = [
    [path.join(env.D88_IMAGES, 'junk.bin'), /junk\.bin \(46 bytes\) holds no disk that d88info can read/],
    [path.join(dir, 'empty.d88'), /empty\.d88 \(0 bytes\) holds no disk that d88info can read/],
    [path.join(dir, 'big.d88'), /d88info: big\.d88: cannot open: File too large/],
  ];
  const { page, seen } = await openPage();
  for (const [file, words] of cases) {
    await give(page, '#image', [file]);
    assert.match(await page.$eval('main', (e) => e.innerText), words);
    assert.equal(await page.$$eval('a[download]', (links) => links.length), 0, file);
  }
  assert.deepEqual(seen.errors, []);
  assertNoNetwork(seen);
  await page.close();
});

test('at 360 px wide the page needs no sideways scrolling', async () => {
  const { page, seen } = await openPage(360);
  await give(page, '#image', [env.D88_SAMPLE]);
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  assert.ok(overflow <= 0, `${overflow} px too wide`);
  await page.screenshot({ path: path.join(env.D88_SHOTS, 'sample-360.png'), fullPage: true });
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('the inputs are labelled and the keyboard reaches them first', async () => {
  const { page } = await openPage();
  for (const id of ['image', 'files']) {
    assert.ok(await page.$(`label[for=${id}]`), `label for #${id}`);
  }
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'image');
  await page.close();
});

// Opens `image`, then gives the put step `files` ({name: bytes}); returns the
// put's words and the names of the links it offers.
async function putBack(image, files) {
  const session = await openPage();
  const { page } = session;
  await give(page, '#image', [image]);
  const dir = scratch();
  const paths = Object.entries(files).map(([name, bytes]) => {
    fs.writeFileSync(path.join(dir, name), bytes);
    return path.join(dir, name);
  });
  await give(page, '#files', paths);
  const words = await page.$eval('#put', (e) => e.innerText);
  const links = await page.$$eval('#put a[download]', (a) => a.map((e) => e.getAttribute('download')));
  return { session, words, links };
}

test('put back: the five unchanged give the input image; an edited PROG2 is cut again from the new one', async () => {
  const native = nativeCut(env.D88_SAMPLE);
  const same = await putBack(env.D88_SAMPLE, native.files);
  assert.deepEqual(same.links, ['sample-put.d88']);
  assert.match(same.words, /nothing changed/);
  assert.ok((await download(same.session, 'sample-put.d88')).equals(fs.readFileSync(env.D88_SAMPLE)));
  assert.deepEqual(same.session.seen.errors, []);
  await same.session.page.close();

  const edited = Buffer.from(native.files.PROG2);
  edited.write('edited in the browser test', 100);
  const put = await putBack(env.D88_SAMPLE, { PROG2: edited });
  assert.match(put.words, /PROG2: \d+ of 12288 bytes changed, in 1 of 48 sectors/);
  const image = await download(put.session, 'sample-put.d88');
  const dir = scratch();
  fs.writeFileSync(path.join(dir, 'new.d88'), image);
  const again = nativeCut(path.join(dir, 'new.d88'));
  assert.ok(again.files.PROG2.equals(edited));
  for (const name of fiveNames.filter((n) => n !== 'PROG2')) assert.ok(again.files[name].equals(native.files[name]), name);
  assertNoNetwork(put.session.seen);
  await put.session.page.screenshot({ path: path.join(env.D88_SHOTS, 'put.png'), fullPage: true });
  await put.session.page.close();
});

test('put back: refusals are shown plainly and offer no image', async () => {
  const native = nativeCut(env.D88_SAMPLE);
  const lostSignature = Buffer.from(native.files.PROG1);
  lostSignature[256] ^= 0xff;
  const cases = [
    [env.D88_SAMPLE, { NORMAL: native.files.NORMAL.subarray(1) }, /NORMAL: 12287 bytes, 1 byte too few: it must be exactly 12288/],
    [env.D88_SAMPLE, { PROG1: lostSignature }, /not the Disk A signature/],
    [path.join(env.D88_IMAGES, 'two-a.d88'), { PROG2: native.files.PROG2 }, /2 Disk A in the image/],
  ];
  for (const [image, files, words] of cases) {
    const put = await putBack(image, files);
    assert.match(put.words, words);
    assert.match(put.words, /refused: no new image/);
    assert.deepEqual(put.links, []);
    assert.deepEqual(put.session.seen.errors, []);
    await put.session.page.close();
  }
});

test('an image dropped on the page opens as one chosen', async () => {
  const { page, seen } = await openPage();
  const runs = await page.evaluate(() => Number(document.body.dataset.runs || 0));
  await page.evaluate((base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const data = new DataTransfer();
    data.items.add(new File([bytes], 'dropped.d88'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, fs.readFileSync(env.D88_SAMPLE).toString('base64'));
  await page.waitForFunction((n) => Number(document.body.dataset.runs || 0) > n, { timeout: 60000 }, runs);
  assert.match(await page.$eval('main', (e) => e.innerText), /Disk 0: "SYNTH1", Disk A/);
  assert.deepEqual(await page.$$eval('#file-links a', (a) => a.length), 6);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('served over http on the loopback address it works the same and asks for nothing more', async () => {
  const http = require('node:http');
  const asked = [];
  const server = http.createServer((request, response) => {
    asked.push(request.url);
    if (request.url !== '/d88cut.html') { response.writeHead(404).end(); return; }
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' }).end(fs.readFileSync(env.D88_PAGE));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    await page.goto(`http://127.0.0.1:${server.address().port}/d88cut.html`);
    await page.waitForSelector('body[data-state=ready]', { timeout: 15000 });
    await give(page, '#image', [env.D88_SAMPLE]);
    assert.match(await page.$eval('main', (e) => e.innerText), /Disk 0: "SYNTH1", Disk A/);
    assert.deepEqual(asked, ['/d88cut.html']);
    assert.deepEqual(errors, []);
    await page.close();
  } finally {
    server.close();
  }
});
