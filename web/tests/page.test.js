// The page in headless Chromium (puppeteer-core), opened from file://, checked
// against the native d88cut and d88info on the same images.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const crypto = require('node:crypto');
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

function nativeInfo(image, option = '--json') {
  return JSON.parse(execFileSync(env.D88INFO, [option, '--', image]));
}

const sha1 = (bytes) => crypto.createHash('sha1').update(bytes).digest('hex');

// The aria-labels of the tracks of the picture of the disk at `details`:
// each names the track's records and describes its notable cells.
function trackLabels(page, details = 'details.disk:first-of-type') {
  return page.$$eval(`${details} g.track`, (g) => g.map((e) => e.getAttribute('aria-label')));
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
// The link is brought into view and the pictures that come near it are
// drawn first, so that the click meets it where it stays.
async function download(session, name) {
  const link = await session.page.$(`a[download="${name}"]`);
  await link.scrollIntoView();
  await session.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 100))));
  await link.click();
  const file = path.join(session.downloads, name);
  for (let i = 0; i < 400; ++i) {
    if (fs.existsSync(file) && !fs.readdirSync(session.downloads).some((f) => f.endsWith('.crdownload'))) {
      return fs.readFileSync(file);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`${name} was not downloaded; the folder holds ${fs.readdirSync(session.downloads).join(', ')}`);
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
  assert.match(await page.$eval('#summary', (e) => e.textContent), /^sample\.d88: \d+ bytes, 2 disks, 1 of them Disk A\./);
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

  const labels = await trackLabels(page);
  assert.equal(labels.length, 80);
  assert.ok(labels.every((label, t) => label === `track ${t}: 16 records`), labels.find((l) => !/: 16 records$/.test(l)));
  const cells = await page.$$eval('details.disk:first-of-type g.track', (g) => g.map((e) => Number(e.dataset.cells)));
  assert.ok(cells.every((n) => n === 16), String(cells));
  // Pointing just right of track 0's number finds its first sector.
  const number = await page.$('details.disk:first-of-type g.track text');
  await number.scrollIntoView();
  const box = await number.boundingBox();
  await page.mouse.move(box.x + box.width + box.height * 0.9, box.y + box.height / 2);
  assert.equal(await page.$eval('details.disk:first-of-type .sector-info', (e) => e.textContent),
    'track 0 C 0 H 0 R 1 N 1; 256 bytes, status 0x00; in no cut file');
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
  const native = nativeCut(image);
  assert.equal(await page.$eval('#console', (e) => e.textContent), sjis.decode(native.console));
  // Each stop in d88info's own words (its JSON's text), also in the picture.
  const texts = nativeInfo(image, '--map').disks[0].cut_rows.filter((r) => r.stop).map((r) => r.stop.text);
  assert.deepEqual(texts, ['stops at track 4 R 3 (C 2 H 0): holds 100 of 256 bytes',
    'stops at track 43 R 1 (C 21 H 1): not found', 'stops at track 72 R 6 (C 36 H 0): not found']);
  for (const stop of texts) assert.ok(text.includes(stop), stop);
  const labels = await trackLabels(page);
  const label = (t) => labels.find((l) => l.startsWith(`track ${t}: `));
  assert.ok(label(68).includes('track 68 C 34 H 0 R 3 N 1; 256 bytes, status 0xB0; PROG2; marked: data CRC error (0xB0)'), label(68));
  assert.ok(label(72).includes(`track 72 C 36 H 0 R 6; POCO; ${texts[2]}`), label(72));
  assert.ok(label(4).includes(`track 4 C 2 H 0 R 3 N 1; 100 bytes, status 0x00; NORMAL; ${texts[0]}`), label(4));
  assert.ok(label(4).includes('track 4 C 2 H 0 R 4 N 1; 256 bytes, status 0x00; NORMAL; not read: the cut stopped before it'));
  // Track 43 is absent: its row holds the cut's sectors, in its place.
  const numbers = labels.map((l) => Number(/^track (\d+):/.exec(l)[1]));
  assert.deepEqual(numbers, [...numbers].sort((a, b) => a - b));
  assert.ok(label(43).startsWith(`track 43: 0 records; track 43 C 21 H 1 R 1; SASURAI; ${texts[1]}; `), label(43));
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

// Gives the put step of an open page `files` ({name: bytes}); returns the
// put's words and the names of the links it offers.
async function putInto(session, files) {
  const dir = scratch();
  const paths = Object.entries(files).map(([name, bytes]) => {
    fs.writeFileSync(path.join(dir, name), bytes);
    return path.join(dir, name);
  });
  await give(session.page, '#files', paths);
  const words = await session.page.$eval('#put', (e) => e.innerText);
  const links = await session.page.$$eval('#put a[download]', (a) => a.map((e) => e.getAttribute('download')));
  return { words, links };
}

// Opens `image`, then gives the put step `files`.
async function putBack(image, files) {
  const session = await openPage();
  await give(session.page, '#image', [image]);
  return { session, ...await putInto(session, files) };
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
    [{ NORMAL: native.files.NORMAL.subarray(1) }, /NORMAL: 12287 bytes, 1 byte too few: it must be exactly 12288/],
    [{ PROG1: lostSignature }, /not the Disk A signature/],
  ];
  for (const [files, words] of cases) {
    const put = await putBack(env.D88_SAMPLE, files);
    assert.match(put.words, words);
    assert.match(put.words, /refused: no new image/);
    assert.deepEqual(put.links, []);
    assert.deepEqual(put.session.seen.errors, []);
    await put.session.page.close();
  }
});

// Names a tool could take for an option, for one of d88cut's files, or for
// the folder the page keeps the edited files in.
test('an image named -t.d88, PROG1 or edited is reported, cut and put back as any other', async () => {
  const native = nativeCut(env.D88_SAMPLE);
  const edited = Buffer.from(native.files.PROG2);
  edited.write('put back under a hard name', 200);
  for (const [name, output] of [['-t.d88', '-t-put.d88'], ['PROG1', 'PROG1-put.d88'], ['edited', 'edited-put.d88']]) {
    const image = path.join(scratch(), name);
    fs.copyFileSync(env.D88_SAMPLE, image);
    const session = await openPage();
    await give(session.page, '#image', [image]);
    assert.equal(await session.page.$eval('#status', (e) => e.textContent), `Opened ${name}.`);
    assert.match(await session.page.$eval('main', (e) => e.innerText), /Disk 0: "SYNTH1", Disk A/);
    const links = await session.page.$$eval('#file-links a', (a) => a.map((e) => e.getAttribute('download')));
    assert.deepEqual(links, [...fiveNames, `${name.replace(/\.d88$/, '')}-files.zip`], name);
    for (const file of fiveNames) assert.ok((await download(session, file)).equals(native.files[file]), `${name}: ${file}`);
    const put = await putInto(session, { PROG2: edited });
    assert.deepEqual(put.links, [output], put.words);
    const dir = scratch();
    fs.writeFileSync(path.join(dir, 'new.d88'), await download(session, output));
    assert.ok(nativeCut(path.join(dir, 'new.d88')).files.PROG2.equals(edited), name);
    assert.deepEqual(session.seen.errors, []);
    await session.page.close();
  }
});

test('an image with two Disk A offers the files of the one chosen and puts into it', async () => {
  const image = path.join(env.D88_IMAGES, 'two-a.d88');
  const info = nativeInfo(image);
  const session = await openPage();
  const { page } = session;
  await give(page, '#image', [image]);
  assert.equal(await page.$eval('#disk-a-choice', (e) => e.hidden), false);
  assert.deepEqual(await page.$$eval('#disk-a option', (o) => o.map((e) => e.textContent)),
    ['Disk 0: "SYNTH1"', 'Disk 1: "SYNTH3"']);
  // The files of each disk are its own: their digests are the report's.
  const filesOf = async (disk) => {
    const zip = await page.$eval('#file-links a.zip', (a) => a.getAttribute('download'));
    assert.equal(zip, `two-a-disk${disk}-files.zip`);
    const files = {};
    for (const name of fiveNames) {
      files[name] = await download(session, name);
      assert.equal(sha1(files[name]), info.disks[disk].cut_rows.find((r) => r.name === name).sha1, `disk ${disk}: ${name}`);
      fs.rmSync(path.join(session.downloads, name));
    }
    return files;
  };
  await filesOf(0);
  const runs = await page.evaluate(() => Number(document.body.dataset.runs));
  await page.select('#disk-a', '1');
  await page.waitForFunction((n) => Number(document.body.dataset.runs) > n, {}, runs);
  const second = await filesOf(1);
  assert.ok(second.PROG2.equals(nativeCut(image).files.PROG2), 'd88cut leaves the last Disk A\'s files');

  const edited = Buffer.from(second.PROG2);
  edited.write('into the second Disk A', 300);
  const put = await putInto(session, { PROG2: edited });
  assert.match(put.words, /PROG2: \d+ of 12288 bytes changed/);
  const dir = scratch();
  fs.writeFileSync(path.join(dir, 'new.d88'), await download(session, 'two-a-put.d88'));
  const after = nativeInfo(path.join(dir, 'new.d88'));
  assert.equal(after.disks[1].cut_rows.find((r) => r.name === 'PROG2').sha1, sha1(edited));
  assert.deepEqual(after.disks[0].cut_rows, info.disks[0].cut_rows);
  assert.deepEqual(session.seen.errors, []);
  await page.close();
});

test('a 65-disk image shows the report\'s warning that only 64 disks were read', async () => {
  const image = path.join(env.D88_IMAGES, '65-disks.d88');
  const { page, seen } = await openPage();
  await give(page, '#image', [image]);
  const warning = nativeInfo(image, '--map').more_disks_text;
  assert.equal(warning, 'more disks follow disk 63: d88info, as d88cut, reads only the first 64');
  assert.deepEqual(await page.$$eval('#summary .warning', (p) => p.map((e) => e.textContent)), [warning]);
  assert.match(await page.$eval('#summary', (e) => e.textContent), /: \d+ bytes, 64 disks, 1 of them Disk A\./);
  assert.match(await page.$eval('#console', (e) => e.textContent), /the image lists more than 64 disks; only the first 64 were read/);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a row that writes nothing shows no digests and no file', async () => {
  const image = path.join(env.D88_IMAGES, 'no-prog2.d88');
  const prog2 = nativeInfo(image).disks[0].cut_rows.find((r) => r.name === 'PROG2');
  assert.equal(prog2.bytes_written, 0);
  const { page, seen } = await openPage();
  await give(page, '#image', [image]);
  const cells = await page.$$eval('details.disk:first-of-type tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  const row = cells.find((c) => c[0] === 'PROG2');
  assert.equal(row[5], '—');
  assert.equal(row[3], '0 of 12288');
  assert.equal(cells.filter((c) => c[5] === '—').length, 1);
  assert.deepEqual(await page.$$eval('#file-links a', (a) => a.map((e) => e.getAttribute('download'))),
    ['PROG1', 'NORMAL', 'SASURAI', 'POCO', 'no-prog2-files.zip']);
  assert.deepEqual(seen.errors, []);
  await page.close();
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
