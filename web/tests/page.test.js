// The page in headless Chromium (puppeteer-core), opened from file://, checked
// against the native tools on the same images.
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

// How many times the page has finished with what it was given, and the wait
// for the next time.
const runsOf = (page) => page.evaluate(() => Number(document.body.dataset.runs || 0));
const nextRun = (page, runs) => page.waitForFunction((n) => Number(document.body.dataset.runs || 0) > n, { timeout: 60000 }, runs);

// Gives the files to the input and waits for the page to finish with them.
async function give(page, selector, files) {
  const runs = await runsOf(page);
  const input = await page.$(selector);
  await input.uploadFile(...files);
  await nextRun(page, runs);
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
  // Which files came out short, and why, at the top: within the window's
  // first 900 px, before anything is scrolled.
  assert.deepEqual(await page.$$eval('#short-read li', (li) => li.map((e) => e.textContent)), [
    `NORMAL: 2560 of 12288 bytes written; ${texts[0]}`, `SASURAI: 4096 of 12288 bytes written; ${texts[1]}`,
    `POCO: 8448 of 34816 bytes written; ${texts[2]}`]);
  assert.ok(await page.$eval('#short-read', (e) => e.getBoundingClientRect().bottom <= window.innerHeight));
  const labels = await trackLabels(page);
  const label = (t) => labels.find((l) => l.startsWith(`track ${t}: `));
  assert.ok(label(68).includes('track 68 C 34 H 0 R 3 N 1; 256 bytes, status 0xB0; PROG2; marked: data CRC error (0xB0)'), label(68));
  assert.ok(label(72).includes(`track 72 C 36 H 0 R 6; POCO; ${texts[2]}`), label(72));
  assert.ok(label(4).includes(`track 4 C 2 H 0 R 3 N 1; 100 bytes, status 0x00; NORMAL; ${texts[0]}`), label(4));
  assert.ok(label(4).includes('track 4 C 2 H 0 R 4 N 1; 256 bytes, status 0x00; NORMAL; not read: the read stopped before it'));
  // Track 43 is absent: its row holds the cut's sectors, in its place.
  const numbers = labels.map((l) => Number(/^track (\d+):/.exec(l)[1]));
  assert.deepEqual(numbers, [...numbers].sort((a, b) => a - b));
  assert.ok(label(43).startsWith(`track 43: 0 records; track 43 C 21 H 1 R 1; SASURAI; ${texts[1]}; `), label(43));
  await page.screenshot({ path: path.join(env.D88_SHOTS, 'marked.png'), fullPage: true });
  assert.deepEqual(seen.errors, []);
  assertNoNetwork(seen);
  await page.close();
});

// d88info's word that `file` is no D88 image.
const notD88Note = (file) => {
  const notes = nativeInfo(file).image.notes;
  assert.equal(notes.length, 1, file);
  assert.match(notes[0], /^the file does not look like a D88 image: /);
  return notes[0];
};

test('junk, an empty file and one above the memory limit get words and no links, and never replace an image shown', async () => {
  const dir = scratch();
  fs.writeFileSync(path.join(dir, 'empty.d88'), '');
  // Sparse: 257 MiB of zeros, above the 256 MiB the tools read into memory.
  fs.closeSync(fs.openSync(path.join(dir, 'big.d88'), 'w'));
  fs.truncateSync(path.join(dir, 'big.d88'), 257 * 1024 * 1024);
  const junk = path.join(env.D88_IMAGES, 'junk.bin');
  // [file, the status line, the note one click away]
  const notD88 = 'not a D88 image (and not a ZIP or gzip of one)';
  const cases = [
    [junk, `junk.bin was not opened: ${notD88}`, notD88Note(junk)],
    [path.join(dir, 'empty.d88'), `empty.d88 was not opened: ${notD88}`, notD88Note(path.join(dir, 'empty.d88'))],
    [path.join(dir, 'big.d88'), 'big.d88 was not opened: d88info: big.d88: cannot open: File too large', ''],
  ];
  const { page, seen } = await openPage();
  const status = () => page.$eval('#status', (e) => e.textContent);
  const note = () => page.$eval('#status-note', (e) => (e.hidden ? '' : e.querySelector('p').textContent));
  for (const [file, words, why] of cases) {
    await give(page, '#image', [file]);
    assert.equal(await status(), `${words}.`);
    assert.equal(await note(), why);
    assert.equal(await page.$$eval('a[download]', (links) => links.length), 0, file);
  }
  // With an image shown, each leaves it there, its files and its put.
  await give(page, '#image', [env.D88_SAMPLE]);
  // A later success takes the warning away.
  assert.deepEqual(await page.$eval('#status', (e) => [e.textContent, e.className]), ['Opened sample.d88.', '']);
  assert.equal(await note(), '');
  for (const [file, words] of cases) {
    await give(page, '#image', [file]);
    assert.equal(await status(), `${words}; the page still shows sample.d88.`);
    assert.match(await page.$eval('#summary', (e) => e.textContent), /^sample\.d88: /);
    assert.equal(await page.$$eval('#file-links a', (links) => links.length), 6, file);
  }
  const put = await putInto({ page }, { PROG2: nativeCut(env.D88_SAMPLE).files.PROG2 });
  assert.deepEqual(put.links, ['sample-put.d88'], put.words);
  assert.deepEqual(seen.errors, []);
  assertNoNetwork(seen);
  await page.close();
});

test('at 360 px wide the page, its file table and a put need no sideways scrolling', async () => {
  const session = await openPage(360);
  const { page, seen } = session;
  const tooWide = () => page.evaluate(() => [document.documentElement, ...document.querySelectorAll('.table-wrap, pre')]
    .filter((e) => e.scrollWidth > e.clientWidth)
    .map((e) => `${e.tagName}.${e.className}: ${e.scrollWidth - e.clientWidth} px`));
  await give(page, '#image', [env.D88_SAMPLE]);
  assert.ok(await page.$('details.disk:first-of-type table.cut-rows'));
  assert.deepEqual(await tooWide(), []);
  await page.screenshot({ path: path.join(env.D88_SHOTS, 'sample-360.png'), fullPage: true });
  // Each digest stays whole on its line: it breaks only at its spaces.
  const broken = await page.evaluate(() => [...document.querySelectorAll('.digest')].flatMap((e) => {
    const text = e.firstChild;
    if (!text || text.nodeType !== Node.TEXT_NODE) return [];
    return [...text.data.matchAll(/[0-9a-f]{32,40}/g)].filter((m) => {
      const range = document.createRange();
      range.setStart(text, m.index);
      range.setEnd(text, m.index + m[0].length);
      return range.getClientRects().length !== 1;
    }).map((m) => m[0]);
  }));
  assert.deepEqual(broken, []);
  // A dump open: 8-byte lines, whole, the page still as wide as the screen.
  const [view] = await page.$$('xpath/.//button[text()="view bytes of PROG1"]');
  await view.click();
  await page.waitForSelector('details.disk:first-of-type .dump-view pre', { timeout: 20000 });
  const dumpLines = await page.$eval('details.disk:first-of-type .dump-view pre', (e) => e.textContent.split('\n'));
  assert.equal(dumpLines.length, 14080 / 8);
  assert.match(dumpLines[1], /^0008 {2}([0-9a-f]{2} ){7}[0-9a-f]{2} {2}.{8}$/);
  assert.deepEqual(await tooWide(), []);
  await (await page.$('details.disk:first-of-type .dump-view')).scrollIntoView();
  await page.screenshot({ path: path.join(env.D88_SHOTS, 'dump-360.png') });
  const edited = Buffer.from(nativeCut(env.D88_SAMPLE).files.PROG2);
  edited.write('put at 360 px', 500);
  const put = await putInto(session, { 'PROG2 (1)': edited });
  assert.deepEqual(put.links, ['sample-put.d88'], put.words);
  assert.deepEqual(await tooWide(), []);
  await page.screenshot({ path: path.join(env.D88_SHOTS, 'put-360.png'), fullPage: true });
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('the inputs are labelled and the keyboard reaches them first', async () => {
  const { page } = await openPage();
  for (const id of ['apply-files', 'image', 'files', 'compare-file']) {
    assert.ok(await page.$(`label[for=${id}]`), `label for #${id}`);
  }
  // The apply step first, for players with a patch; then the image.
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'apply-files');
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
async function putBack(image, files, width) {
  const session = await openPage(width);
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
  const put = await putBack(env.D88_SAMPLE, { PROG2: edited }, 1280);
  assert.match(put.words, /PROG2: \d+ of 12288 bytes changed, in 1 of 48 sectors/);
  const image = await download(put.session, 'sample-put.d88');
  const dir = scratch();
  fs.writeFileSync(path.join(dir, 'new.d88'), image);
  const again = nativeCut(path.join(dir, 'new.d88'));
  assert.ok(again.files.PROG2.equals(edited));
  for (const name of fiveNames.filter((n) => n !== 'PROG2')) assert.ok(again.files[name].equals(native.files[name]), name);
  assertNoNetwork(put.session.seen);
  // The same file chosen twice, as after editing it once more, is put each time.
  const chosen = path.join(scratch(), 'PROG2');
  fs.writeFileSync(chosen, edited);
  await give(put.session.page, '#files', [chosen]);
  edited.write('edited again', 1000);
  fs.writeFileSync(chosen, edited);
  await give(put.session.page, '#files', [chosen]);
  assert.match(await put.session.page.$eval('#put', (e) => e.innerText), /PROG2: \d+ of 12288 bytes changed, in 2 of 48 sectors/);
  await put.session.page.screenshot({ path: path.join(env.D88_SHOTS, 'put-1280.png'), fullPage: true });
  await put.session.page.close();
});

// Clicks `selector` and waits for the page to finish with what it starts.
async function clickAndWait(page, selector) {
  const runs = await runsOf(page);
  await page.click(selector);
  await nextRun(page, runs);
}

test('patch: made after a put, applied to the image opened, gives the new image; an image already patched is refused', async () => {
  const native = nativeCut(env.D88_SAMPLE);
  const edited = Buffer.from(native.files.PROG2);
  edited.write('patched in the browser test', 100);
  const put = await putBack(env.D88_SAMPLE, { PROG2: edited });
  const { page } = put.session;
  const image = await download(put.session, 'sample-put.d88');
  await clickAndWait(page, '#make-patch');
  const made = await page.$eval('#patch-console', (e) => e.textContent);
  assert.match(made, /^PROG2: \d+ of 12288 bytes changed, in 1 run\nPROG1, NORMAL, SASURAI, POCO: unchanged$/);
  const patch = await download(put.session, 'sample-put.d88patch');
  const document = JSON.parse(patch.toString('utf8'));
  assert.equal(document.format, 1);
  assert.deepEqual(document.files.map((f) => f.name), ['PROG2']);

  const dir = scratch();
  fs.writeFileSync(path.join(dir, 'sample.d88patch'), patch);
  await give(page, '#apply-files', [path.join(dir, 'sample.d88patch')]);
  assert.match(await page.$eval('#apply-console', (e) => e.textContent), /^PROG2: \d+ of 12288 bytes changed, in 1 of 48 sectors$/);
  assert.ok((await download(put.session, 'sample-patched.d88')).equals(image));

  // Opened again, the new image already holds the patched PROG2.
  fs.writeFileSync(path.join(dir, 'sample-put.d88'), image);
  await give(page, '#image', [path.join(dir, 'sample-put.d88')]);
  await give(page, '#apply-files', [path.join(dir, 'sample.d88patch')]);
  assert.match(await page.$eval('#apply-console', (e) => e.textContent),
    /^d88patch: sample-put\.d88: PROG2: wanted CRC32 [0-9a-f]{8}, SHA-1 [0-9a-f]{40}, found CRC32 [0-9a-f]{8}, SHA-1 [0-9a-f]{40}: already patched$/);
  assert.match(await page.$eval('#apply-status', (e) => e.textContent), /refused: no new image/);
  assert.deepEqual(await page.$$eval('#apply-result a[download]', (a) => a.length), 0);
  assert.deepEqual(put.session.seen.errors, []);
  assertNoNetwork(put.session.seen);
  await page.close();
});

test('put back: refusals are shown plainly and offer no image', async () => {
  const native = nativeCut(env.D88_SAMPLE);
  const lostSignature = Buffer.from(native.files.PROG1);
  lostSignature[256] ^= 0xff;
  // d88put's words name each file as the user did, never the page's folder.
  const cases = [
    [{ NORMAL: native.files.NORMAL.subarray(1) }, /d88put: NORMAL: 12287 bytes, 1 byte too few: it must be exactly 12288/],
    [{ 'normal (2).bin': native.files.NORMAL.subarray(1) }, /d88put: normal \(2\)\.bin: 12287 bytes, 1 byte too few/],
    [{ PROG1: lostSignature }, /d88put: PROG1: bytes 256 to 259 are not the Disk A signature/],
  ];
  for (const [files, words] of cases) {
    const put = await putBack(env.D88_SAMPLE, files);
    assert.match(put.words, words);
    assert.doesNotMatch(put.words, /\/edited/);
    assert.match(put.words, /refused: no new image/);
    assert.deepEqual(put.links, []);
    assert.deepEqual(put.session.seen.errors, []);
    await put.session.page.close();
  }
});

// The native d88conv on `image` into OUTPUT's format: the bytes it wrote.
function nativeConv(image, disk, extension) {
  const output = path.join(scratch(), `out.${extension}`);
  execFileSync(env.D88CONV, ['--disk', String(disk), '--', image, output]);
  return fs.readFileSync(output);
}

test('save as HFE and as raw image give d88conv\'s bytes; a marked disk\'s raw image is refused with its words', async () => {
  const session = await openPage();
  const { page, seen } = session;
  await give(page, '#image', [env.D88_SAMPLE]);
  const disk0 = 'details.disk:first-of-type';
  for (const [button, name, extension] of [['save-hfe', 'sample-disk0.hfe', 'hfe'], ['save-raw', 'sample-disk0.2d', '2d']]) {
    const runs = await runsOf(page);
    await page.click(`${disk0} button.${button}`);
    await nextRun(page, runs);
    assert.match(await page.$eval(`${disk0} .convert-console`, (e) => e.textContent),
      new RegExp(`^${name.replace('.', '\\.')}: written: disk 0 \\(2D\\) of sample\\.d88 as `));
    assert.ok((await download(session, name)).equals(nativeConv(env.D88_SAMPLE, 0, extension)), name);
  }

  await give(page, '#image', [path.join(env.D88_IMAGES, 'marked.d88')]);
  const runs = await runsOf(page);
  await page.click('details.disk:first-of-type button.save-raw');
  await nextRun(page, runs);
  assert.match(await page.$eval('details.disk:first-of-type .convert-console', (e) => e.textContent),
    /^d88conv: marked\.d88: disk 0 is not a regular 2D disk: track \d+ R \d+ \(C \d+ H \d\): .*; an \.hfe keeps it$/);
  assert.equal(await page.$eval('details.disk:first-of-type .convert-status', (e) => e.textContent),
    'd88conv refused: nothing was written.');
  assert.deepEqual(await page.$$eval('details.disk:first-of-type a.converted', (a) => a.length), 0);
  assert.deepEqual(seen.errors, []);
  assertNoNetwork(seen);
  await page.close();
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
  const runs = await runsOf(page);
  await page.select('#disk-a', '1');
  await nextRun(page, runs);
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
  // Its bytes are offered for the files d88cut writes, not for PROG2.
  assert.deepEqual(await page.$$eval('details.disk:first-of-type .view-bytes button', (b) => b.map((e) => e.textContent)),
    ['view bytes of PROG1', 'view bytes of NORMAL', 'view bytes of SASURAI', 'view bytes of POCO']);
  assert.deepEqual(await page.$$eval('#short-read li', (li) => li.map((e) => e.textContent)), [`PROG2: not written; ${nativeInfo(image, "--map").disks[0].cut_rows[1].stop.text}`]);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('an image dropped on the page opens as one chosen', async () => {
  const { page, seen } = await openPage();
  const runs = await runsOf(page);
  await page.evaluate((base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const data = new DataTransfer();
    data.items.add(new File([bytes], 'dropped.d88'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, fs.readFileSync(env.D88_SAMPLE).toString('base64'));
  await nextRun(page, runs);
  assert.match(await page.$eval('main', (e) => e.innerText), /Disk 0: "SYNTH1", Disk A/);
  assert.deepEqual(await page.$$eval('#file-links a', (a) => a.length), 6);
  // Two images at once: the first opens, the second is named as not opened.
  const sample = fs.readFileSync(env.D88_SAMPLE);
  const before = await runsOf(page);
  assert.ok(await dropOn(page, 'body', { 'first.d88': sample, 'second.d88': sample }));
  await nextRun(page, before);
  await page.waitForFunction(() => /second\.d88 not opened/.test(document.getElementById('status').textContent), { timeout: 10000 });
  assert.match(await page.$eval('#status', (e) => e.textContent), /^Opened first\.d88\. One image opens at a time: second\.d88 not opened\.$/);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

// Drops `files` ({name: bytes}) on the element at `selector`, after a
// dragover there; says whether the page took both from the browser (which
// would otherwise open the file in the tab).
function dropOn(page, selector, files) {
  const encoded = Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')]);
  return page.evaluate((where, given) => {
    const data = new DataTransfer();
    for (const [name, base64] of given) data.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], name));
    const target = document.querySelector(where);
    const kept = (type) => !target.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
    return kept('dragover') && kept('drop');
  }, selector, encoded);
}

// The native d88get --table of `image`'s disk `disk` into a fresh
// directory: {status, files}.
function nativeGet(image, table, disk) {
  const dir = scratch();
  const run = spawnSync(env.D88GET, ['--table', table, '--disk', String(disk), '-C', dir, '--', image]);
  const files = {};
  for (const name of fs.readdirSync(dir)) files[name] = fs.readFileSync(path.join(dir, name));
  return { status: run.status, files };
}

test('a table chosen gives its files as d88get does, a bad one is refused in d88ls\'s words, and clearing it or dropping it again works', async () => {
  const image = path.join(env.D88_IMAGES, 'second.d88');
  const table = path.join(env.D88_IMAGES, 'second.toml');
  const session = await openPage();
  const { page, seen } = session;
  const links = () => page.$$eval('#file-links a:not(.zip)', (a) => a.map((e) => e.getAttribute('download')));
  await give(page, '#image', [image]);
  // The game's own files first: the image's third disk is a Disk A.
  assert.deepEqual(await links(), fiveNames);

  await give(page, '#table-file', [path.join(env.D88_IMAGES, 'bad.toml')]);
  assert.equal(await page.$eval('#table-status', (e) => e.textContent),
    'd88ls: bad.toml:8:8: file name "../x" is not one plain file name on every system: it holds "/"'
    + " (the game's table stays in use)");
  assert.deepEqual(await links(), fiveNames);

  await give(page, '#table-file', [table]);
  assert.match(await page.$eval('#table-status', (e) => e.textContent), /^Using the table second\.toml/);
  const native = nativeGet(image, table, 1);
  assert.equal(native.status, 0);
  assert.deepEqual(await links(), ['START.BIN', 'MAP.DAT', 'TEXT.TXT']);
  for (const name of Object.keys(native.files)) {
    assert.ok((await download(session, name)).equals(native.files[name]), name);
  }
  assert.equal(await page.$eval('#clear-table', (e) => e.hidden), false);
  // Two of the table's disks are chosen between by the table's name for them.
  await give(page, '#image', [path.join(env.D88_IMAGES, 'second-twice.d88')]);
  assert.equal(await page.$eval('#disk-a-choice', (e) => e.hidden), false);
  assert.equal(await page.$eval('#disk-a-label', (e) => e.textContent),
    'The Data disk whose files are offered and put back into');
  await give(page, '#image', [image]);

  let runs = await runsOf(page);
  await page.click('#clear-table');
  await nextRun(page, runs);
  assert.deepEqual(await links(), fiveNames);
  assert.equal(await page.$eval('#clear-table', (e) => e.hidden), true);

  // Dropped, a table is known by what it holds, whatever its name's case.
  runs = await runsOf(page);
  assert.ok(await dropOn(page, 'body', { 'SECOND.TOML': fs.readFileSync(table) }));
  await nextRun(page, runs);
  assert.deepEqual(await links(), ['START.BIN', 'MAP.DAT', 'TEXT.TXT']);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

// The files of the ZIP `zip`, by name ({name: bytes}).
function unzipped(zip) {
  const dir = scratch();
  execFileSync(env.PYTHON3, ['-c', 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])', zip, dir]);
  return Object.fromEntries(fs.readdirSync(dir).map((name) => [name, fs.readFileSync(path.join(dir, name))]));
}

test('N88-BASIC disks: each disk\'s files as d88ls lists them, downloads and a ZIP of the builder\'s bytes, a file not whole not offered with its reason, at 360 px', async () => {
  const image = path.join(env.D88_IMAGES, 'n88.d88');
  // What the builder placed, and what the native d88ls lists.
  const placed = JSON.parse(fs.readFileSync(path.join(env.D88_IMAGES, 'n88.json'))).disks;
  const listed = JSON.parse(execFileSync(env.D88LS, ['--json', '--', image])).disks;
  const session = await openPage(360);
  const { page, seen } = session;
  await give(page, '#image', [image]);
  assert.equal(await page.$eval('#summary', (e) => e.textContent),
    `n88.d88: ${fs.statSync(image).size} bytes, 2 disks, 2 of them with an N88-BASIC file system (their files below); no Disk A.`);
  const shown = await page.$$eval('.fs-disk', (parts) => parts.map((part) => ({
    heading: part.querySelector('h3').textContent,
    notes: [...part.querySelectorAll('.fs-notes li')].map((li) => li.textContent),
    rows: [...part.querySelectorAll('table.fs-files tr:not(.head)')].map((tr) => [...tr.children].map((c) => c.textContent)),
    links: [...part.querySelectorAll('a[download]')].map((a) => a.getAttribute('download')),
  })));
  assert.equal(shown.length, 2);
  for (const [i, disk] of listed.entries()) {
    const names = placed[i].whole.map((f) => f.name);
    assert.equal(shown[i].heading, `Disk ${i} "USER${i + 1}": N88-BASIC ${['2D', '2HD'][i]}, ${disk.files.length} files`);
    assert.deepEqual(shown[i].notes, disk.filesystem.notes);
    assert.deepEqual(shown[i].rows, disk.files.map((f) => [f.name, `${f.size} bytes`, f.attributes.join(', '),
      f.whole ? 'whole' : `not whole: ${f.whyNotWhole}`, f.whole ? `Download ${f.name} ${f.size} bytes` : 'not offered']));
    assert.deepEqual(shown[i].links, [...names, `n88-disk${i}-files.zip`]);
    assert.deepEqual(disk.files.filter((f) => !f.whole).map((f) => f.name), placed[i].broken);
  }
  assert.equal(shown[0].rows[5][3], 'not whole: LOOP.BIN: the chain loops: cluster 122 leads back to cluster 121');
  // A file of a fragmented chain, and one named in katakana, exactly as placed.
  const bytesOf = (disk, name) => Buffer.from(placed[disk].whole.find((f) => f.name === name).bytes);
  for (const name of ['GAME.BAS', 'ｹﾞｰﾑ.DAT']) assert.ok((await download(session, name)).equals(bytesOf(0, name)), name);
  // Each disk's ZIP holds its whole files, and only them.
  for (const disk of [0, 1]) {
    const zipName = `n88-disk${disk}-files.zip`;
    await download(session, zipName);
    const files = unzipped(path.join(session.downloads, zipName));
    assert.deepEqual(Object.keys(files).sort(), placed[disk].whole.map((f) => f.name).sort());
    for (const [name, bytes] of Object.entries(files)) assert.ok(bytes.equals(bytesOf(disk, name)), `${name} in ${zipName}`);
  }
  assert.deepEqual(await page.evaluate(() => [document.documentElement, ...document.querySelectorAll('.table-wrap, pre')]
    .filter((e) => e.scrollWidth > e.clientWidth).map((e) => `${e.tagName}.${e.className}`)), []);
  await (await page.$('.fs-disk')).scrollIntoView();
  await page.screenshot({ path: path.join(env.D88_SHOTS, 'n88-360.png') });
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('N88-BASIC put back: an edited file of the same size gives a new image that reads back with it; a size change is refused in d88put\'s words; the second disk by its button', async () => {
  const image = path.join(env.D88_IMAGES, 'n88.d88');
  const placed = JSON.parse(fs.readFileSync(path.join(env.D88_IMAGES, 'n88.json'))).disks;
  const bytesOf = (disk, name) => Buffer.from(placed[disk].whole.find((f) => f.name === name).bytes);
  const session = await openPage();
  const { page, seen } = session;
  await give(page, '#image', [image]);
  // Without a Disk A, the first file system's disk is offered.
  assert.equal(await page.$eval('#put-disk', (e) => e.textContent), 'disk 0, by its N88-BASIC file system');
  const edited = bytesOf(0, 'GAME.BAS');
  edited.write('EDITED ON THE PAGE', 4100);
  const put = await putInto(session, { 'GAME (1).BAS': edited });
  assert.deepEqual(put.links, ['n88-put.d88'], put.words);
  assert.match(put.words, /Took GAME \(1\)\.BAS as GAME\.BAS\./);
  assert.equal(await page.$eval('#patch-make', (e) => e.hidden), true);
  // The new image read back by the native d88get: the edit, the others as placed.
  const readBack = async (disk) => {
    const dir = scratch();
    fs.writeFileSync(path.join(dir, 'new.d88'), await download(session, 'n88-put.d88'));
    spawnSync(env.D88GET, ['--disk', String(disk), '-C', dir, '--', path.join(dir, 'new.d88')]);
    fs.rmSync(session.downloads, { recursive: true, force: true });
    fs.mkdirSync(session.downloads);
    return (name) => fs.readFileSync(path.join(dir, name));
  };
  let file = await readBack(0);
  for (const { name } of placed[0].whole) assert.ok(file(name).equals(name === 'GAME.BAS' ? edited : bytesOf(0, name)), name);

  // A size change: no image, and d88put's words as the native d88put says
  // them, the file named as the user named it.
  const short = edited.subarray(0, 5000);
  const refused = await putInto(session, { 'GAME.BAS': short });
  assert.deepEqual(refused.links, []);
  const dir = scratch();
  fs.writeFileSync(path.join(dir, 'GAME.BAS'), short);
  const native = spawnSync(env.D88PUT, ['-C', dir, '--disk', '0', '--', image, path.join(dir, 'out.d88')]);
  assert.equal(native.status, 1);
  const words = native.stderr.toString().trimEnd().split(`${dir}/`).join('');
  assert.match(words, /5120/);
  assert.equal(await page.$eval('#put-console', (e) => e.textContent), words);
  assert.equal(await page.$eval('#put-status', (e) => e.textContent), 'd88put refused: no new image was written.');

  await page.click('.fs-disk[data-disk="1"] button.put-here');
  assert.equal(await page.$eval('#put-disk', (e) => e.textContent), 'disk 1, by its N88-BASIC file system');
  const text = bytesOf(1, 'C.TXT');
  text.write('20 END', 0);
  assert.deepEqual((await putInto(session, { 'c.txt': text })).links, ['n88-put.d88']);
  file = await readBack(1);
  for (const { name } of placed[1].whole) assert.ok(file(name).equals(name === 'C.TXT' ? text : bytesOf(1, name)), name);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('an image chosen or dropped before the tools are ready is kept and opened when they are', async () => {
  const sample = fs.readFileSync(env.D88_SAMPLE);
  const cases = [
    ['chosen', async (page) => { await (await page.$('#image')).uploadFile(env.D88_SAMPLE); return true; }],
    ['dropped', (page) => dropOn(page, 'body', { 'sample.d88': sample })],
  ];
  for (const [how, give] of cases) {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    // The page's workers get no message until the test lets them go: the
    // tools stay unready for as long as it takes.
    await page.evaluateOnNewDocument(() => {
      const post = Worker.prototype.postMessage;
      const held = [];
      let go = false;
      Worker.prototype.postMessage = function hold(...args) {
        if (go) post.apply(this, args);
        else held.push([this, args]);
      };
      window.d88LetGo = () => {
        go = true;
        for (const [worker, args] of held.splice(0)) post.apply(worker, args);
      };
    });
    await page.goto(pageUrl, { waitUntil: 'domcontentloaded' });
    assert.equal(await give(page), true, `${how}: the drop was left to the browser`);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'loading', how);
    assert.match(await page.$eval('#status', (e) => e.textContent), /^Loading the tools… sample\.d88: taken, and read as soon as they are ready\.$/);
    await page.evaluate(() => window.d88LetGo());
    await nextRun(page, 0);
    assert.match(await page.$eval('#summary', (e) => e.textContent), /^sample\.d88: \d+ bytes, 2 disks, 1 of them Disk A\./, how);
    assert.equal(await page.$$eval('#file-links a', (a) => a.length), 6, how);
    assert.deepEqual(errors, [], how);
    await page.close();
  }
});

test('a drop on the put-back section, or of files named as cut, is put back, and the image shown stays', async () => {
  const native = nativeCut(env.D88_SAMPLE);
  const session = await openPage();
  const { page, seen } = session;
  await give(page, '#image', [env.D88_SAMPLE]);
  // PROG2.bin, dropped elsewhere, would be opened as an image.
  // An image named as a cut file, with an extension or without, dropped
  // elsewhere, is an image; a patch dropped on the put-back step is applied.
  let runs;
  for (const [where, name] of [['#report', 'POCO.d88'], ['body', 'PROG1'], ['#put', 'SAMPLE.D88PATCH']]) {
    runs = await runsOf(page);
    assert.equal(await dropOn(page, where, { [name]: name === 'SAMPLE.D88PATCH' ? samplePatch().patch : fs.readFileSync(env.D88_SAMPLE) }), true);
    await nextRun(page, runs);
    assert.match(await page.$eval('#status', (e) => e.textContent), name === 'SAMPLE.D88PATCH' ? /^ready: d88patch wrote / : new RegExp(`^Opened ${name}\\.$`), name);
  }
  await give(page, '#image', [env.D88_SAMPLE]);
  for (const [where, name] of [['#put', 'PROG2.bin'], ['#report', 'PROG2 (1)'], ['#put', 'notes.txt']]) {
    const edited = Buffer.from(native.files.PROG2);
    edited.write(`dropped as ${name} on ${where}`, 400);
    const runs = await runsOf(page);
    assert.equal(await dropOn(page, where, { [name]: edited }), true);
    await nextRun(page, runs);
    assert.match(await page.$eval('#summary', (e) => e.textContent), /^sample\.d88: /, name);
    // The status line says the put's words, as the step does.
    assert.equal(await page.$eval('#status', (e) => e.textContent), await page.$eval('#put-status', (e) => e.textContent), name);
    const links = await page.$$eval('#put a[download]', (a) => a.map((e) => e.getAttribute('download')));
    if (name === 'notes.txt') {
      assert.deepEqual(links, []);
      assert.match(await page.$eval('#put-taken', (e) => e.textContent), /^Not taken: notes\.txt, named as none of PROG1, PROG2, NORMAL, SASURAI, POCO /);
      continue;
    }
    assert.equal(await page.$eval('#put-taken', (e) => e.textContent), `Took ${name} as PROG2.`);
    assert.deepEqual(links, ['sample-put.d88']);
    const dir = scratch();
    fs.writeFileSync(path.join(dir, 'new.d88'), await download(session, 'sample-put.d88'));
    fs.rmSync(path.join(session.downloads, 'sample-put.d88'));
    assert.ok(nativeCut(path.join(dir, 'new.d88')).files.PROG2.equals(edited), name);
  }
  // Once an image without a Disk A is shown, there is nothing to put into:
  // the same drop is taken for an image, and refused as none.
  const diskB = path.join(scratch(), 'disk-b.d88');
  const sample = fs.readFileSync(env.D88_SAMPLE);
  fs.writeFileSync(diskB, sample.subarray(nativeInfo(env.D88_SAMPLE).disks[1].offset));
  await give(page, '#image', [diskB]);
  assert.equal(await page.$eval('#put', (e) => e.hidden), true);
  runs = await runsOf(page);
  await dropOn(page, 'body', { 'PROG2 (1)': native.files.PROG2 });
  await nextRun(page, runs);
  assert.equal(await page.$eval('#status', (e) => e.textContent),
    'PROG2 (1) was not opened: not a D88 image (and not a ZIP or gzip of one); the page still shows disk-b.d88.');
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('edited files renamed by a browser or by hand are taken as the names cut, and the page says which as which', async () => {
  const native = nativeCut(env.D88_SAMPLE);
  const edited = Buffer.from(native.files.PROG2);
  edited.write('renamed on the way', 600);
  const expected = 'named as none of PROG1, PROG2, NORMAL, SASURAI, POCO (a copy such as "PROG1 (1)", "prog1" or "PROG1.bin" is taken as PROG1).';
  // [files, what the page says it took, whether d88put wrote an image]
  const cases = [
    [{ 'PROG2 (1)': edited }, 'Took PROG2 (1) as PROG2.', true],
    [{ prog2: edited }, 'Took prog2 as PROG2.', true],
    [{ 'Prog2 (3).bin': edited, PROG1: native.files.PROG1 }, 'Took Prog2 (3).bin as PROG2, PROG1.', true],
    [{ 'PROG2.bin': edited, 'notes.txt': edited }, `Took PROG2.bin as PROG2. Left out: notes.txt, ${expected}`, true],
    [{ 'PROG22': edited }, `Not taken: PROG22, ${expected}`, false],
    [{ PROG2: edited, 'prog2 (1)': edited }, 'Took PROG2.', false],
  ];
  const session = await openPage();
  await give(session.page, '#image', [env.D88_SAMPLE]);
  for (const [files, took, written] of cases) {
    const put = await putInto(session, files);
    const names = Object.keys(files).join(', ');
    assert.equal(await session.page.$eval('#put-taken', (e) => e.textContent), took, names);
    assert.doesNotMatch(put.words, /\/edited/);
    if (!written) {
      assert.deepEqual(put.links, [], names);
      continue;
    }
    assert.deepEqual(put.links, ['sample-put.d88'], names);
    assert.match(put.words, /PROG2: \d+ of 12288 bytes changed/, names);
    const dir = scratch();
    fs.writeFileSync(path.join(dir, 'new.d88'), await download(session, 'sample-put.d88'));
    fs.rmSync(path.join(session.downloads, 'sample-put.d88'));
    assert.ok(nativeCut(path.join(dir, 'new.d88')).files.PROG2.equals(edited), names);
  }
  assert.match(await session.page.$eval('#put-status', (e) => e.textContent),
    /^PROG2 and prog2 \(1\) would both be PROG2: give one file for each name\./);
  assert.deepEqual(session.seen.errors, []);
  await session.page.close();
});

test('the links say what they do', async () => {
  const session = await openPage();
  await give(session.page, '#image', [env.D88_SAMPLE]);
  const texts = await session.page.$$eval('#file-links a', (a) => a.map((e) => e.textContent));
  assert.deepEqual(texts, [...fiveNames.map((n) => `Download ${n} ${nativeInfo(env.D88_SAMPLE).disks[0].cut_rows.find((r) => r.name === n).size} bytes`),
    texts[5]]);
  assert.match(texts[5], /^Download them all in one ZIP sample-files\.zip, \d+ bytes$/);
  await putInto(session, { PROG2: nativeCut(env.D88_SAMPLE).files.PROG2 });
  assert.match(await session.page.$eval('#put a[download]', (e) => e.textContent), /^Download the new image sample-put\.d88, \d+ bytes$/);
  await session.page.close();
});

test('the arrow keys move from sector to sector of the picture, each outlined with its ID and status beside it', async () => {
  const { page, seen } = await openPage(1280);
  await give(page, '#image', [env.D88_SAMPLE]);
  const picture = 'details.disk:first-of-type figure svg';
  const info = () => page.$eval('details.disk:first-of-type .sector-info', (e) => e.textContent);
  await page.$eval(picture, (svg) => svg.focus());
  assert.equal(await info(), 'track 0 C 0 H 0 R 1 N 1; 256 bytes, status 0x00; in no cut file');
  const press = async (key, times = 1) => { for (let i = 0; i < times; ++i) await page.keyboard.press(key); };
  await press('ArrowDown', 3);
  await press('ArrowRight', 2);
  assert.match(await info(), /^track 3 C 1 H 1 R 3 N 1; 256 bytes, status 0x00; /);
  // Beside the outlined sector: the description starts just right of it, level with it.
  const [outline, tip] = await page.$eval(picture, (svg) => [svg.querySelector('.sector-highlight rect'), svg.closest('figure').querySelector('.sector-info')]
    .map((e) => { const r = e.getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom }; }));
  assert.ok(tip.left >= outline.right && tip.left - outline.right < 20, JSON.stringify({ outline, tip }));
  assert.ok(tip.top < outline.bottom && tip.bottom > outline.top, JSON.stringify({ outline, tip }));
  // The edges hold: no sector before the first or after the last, no track above the first.
  await press('ArrowLeft', 5);
  assert.match(await info(), /^track 3 C 1 H 1 R 1 /);
  await press('End');
  assert.match(await info(), /^track 3 C 1 H 1 R 16 /);
  // The last sector's description, with the bytes open beside the picture,
  // stays off them.
  const [view] = await page.$$('xpath/.//button[text()="view bytes of PROG1"]');
  await view.click();
  await page.waitForSelector('details.disk:first-of-type .dump-view pre', { timeout: 20000 });
  await page.$eval(picture, (svg) => svg.focus());
  await press('End');
  const [bytes, over] = await page.$eval(picture, (svg) => [svg.closest('figure').querySelector('.bytes'), svg.closest('figure').querySelector('.sector-info')]
    .map((e) => { const r = e.getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom }; }));
  assert.ok(over.right <= bytes.left || over.bottom <= bytes.top || over.top >= bytes.bottom, JSON.stringify({ bytes, over }));
  await press('ArrowUp', 9);
  assert.match(await info(), /^track 0 C 0 H 0 R 16 /);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a sector picked on the picture shows its bytes in either text set; a file its bytes; a search marks its sectors', async () => {
  const image = path.join(env.D88_IMAGES, 'text.d88');
  const native = (...args) => execFileSync(env.D88INFO, [...args, '--', image]).toString();
  // The native dump's lines without its heading and its blank line.
  const dumpLines = (text) => text.split('\n').slice(1, -2).join('\n');
  const { page, seen } = await openPage(1280);
  await give(page, '#image', [image]);
  const disk = 'details.disk:first-of-type';
  const shown = () => page.$$eval(`${disk} .dump-view pre, ${disk} .dump-view p`, (e) => e.map((n) => n.textContent));
  const until = (what) => page.waitForFunction((selector, text) => {
    const node = document.querySelector(selector);
    return node && node.textContent.startsWith(text);
  }, { timeout: 20000 }, `${disk} .dump-view`, what);
  // Picked with Enter: the first sector, track 0 R 1.
  await page.$eval(`${disk} figure svg`, (svg) => svg.focus());
  await page.keyboard.press('Enter');
  await until('disk 0 track 0 R 1 ');
  const eight = native('--dump', '0:0:1');
  assert.deepEqual(await shown(), [eight.split('\n')[0], dumpLines(eight)]);
  assert.match(dumpLines(eight), /TEXT ｶﾀｶﾅ \.ｿ\.\./);
  await page.select(`${disk} .bytes select`, 'sjis');
  const sjis = native('--text', 'sjis', '--dump', '0:0:1');
  await page.waitForFunction((selector, text) => document.querySelector(selector).textContent.includes(text),
    { timeout: 20000 }, `${disk} .dump-view pre`, 'TEXT ｶﾀｶﾅ 漢字');
  assert.deepEqual(await shown(), [sjis.split('\n')[0], dumpLines(sjis)]);
  // A click picks the sector under the pointer: track 0 R 3.
  // The picture's units: 30 for the track numbers, cells of 10 every 12, the
  // first row's cells from 4 down.
  const at = await page.$eval(`${disk} figure svg`, (svg) => {
    const r = svg.getBoundingClientRect();
    const scale = r.width / svg.viewBox.baseVal.width;
    return { x: r.left + (30 + 2 * 12 + 5) * scale, y: r.top + (4 + 5) * scale };
  });
  await page.mouse.move(at.x, at.y);
  await page.mouse.click(at.x, at.y);
  await until('disk 0 track 0 R 3 ');
  // A file's bytes, as d88cut cuts it.
  const [button] = await page.$$(`xpath/.//button[text()="view bytes of PROG2"]`);
  await button.click();
  await until('disk 0 PROG2: 12288 bytes');
  assert.deepEqual(await shown(), [native('--text', 'sjis', '--dump', '0:PROG2').split('\n')[0],
    dumpLines(native('--text', 'sjis', '--dump', '0:PROG2'))]);
  // A search: its place in d88info's words, and a mark on its sector.
  await page.type(`${disk} .bytes input[type=search]`, 'ACROSS-SECTORS');
  await page.click(`${disk} .bytes .find button`);
  await page.waitForSelector(`${disk} .found li`, { timeout: 20000 });
  const places = await page.$$eval(`${disk} .found li`, (e) => e.map((n) => n.textContent));
  assert.deepEqual(places, [native('--find', 'ACROSS-SECTORS').split('\n')[1].trim()]);
  const marks = await page.$$eval(`${disk} .found-marks path`, (e) => e.map((n) => [n.dataset.track, n.dataset.record]));
  assert.deepEqual(marks, [['67', '15']]);
  await page.screenshot({ path: path.join(env.D88_SHOTS, 'bytes.png'), fullPage: true });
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

// A patch of PROG2 made by the native tools from the sample, and the image
// it makes: {patch, patched} (paths).
function samplePatch() {
  const dir = scratch();
  const edited = Buffer.from(nativeCut(env.D88_SAMPLE).files.PROG2);
  edited.write('a player\'s patch', 700);
  fs.mkdirSync(path.join(dir, 'work'));
  fs.writeFileSync(path.join(dir, 'work', 'PROG2'), edited);
  execFileSync(env.D88PUT, ['-C', path.join(dir, 'work'), env.D88_SAMPLE, path.join(dir, 'new.d88')]);
  execFileSync(env.D88PATCH, ['make', env.D88_SAMPLE, path.join(dir, 'new.d88'), path.join(dir, 'fix.d88patch')]);
  return { patch: fs.readFileSync(path.join(dir, 'fix.d88patch')), patched: fs.readFileSync(path.join(dir, 'new.d88')) };
}

// Writes `bytes` as `name` in a fresh directory; its path.
function fileOf(name, bytes) {
  const file = path.join(scratch(), name);
  fs.writeFileSync(file, bytes);
  return file;
}

test('apply a patch: image and patch in either order or at once, by content whatever their names; a wrong base in d88patch\'s words', async () => {
  const { patch, patched } = samplePatch();
  const wanted = JSON.parse(patch).files[0].before;
  const applied = async (session) => {
    assert.equal(await session.page.$eval('#apply-status', (e) => e.textContent),
      `ready: d88patch wrote sample-patched.d88 (${patched.length} bytes).`);
    assert.equal(await session.page.$eval('#status', (e) => e.textContent), await session.page.$eval('#apply-status', (e) => e.textContent));
    assert.match(await session.page.$eval('#apply-console', (e) => e.textContent), /^PROG2: \d+ of 12288 bytes changed, in 1 of 48 sectors$/);
    const rows = await session.page.$$eval('#apply-table tr', (r) => r.map((e) => [...e.cells].map((c) => c.textContent)));
    const digests = `CRC32 ${wanted.crc32}, SHA-1 ${wanted.sha1}`;
    assert.deepEqual(rows.slice(1), [['PROG2', digests, digests]]);
    assert.ok((await download(session, 'sample-patched.d88')).equals(patched));
    fs.rmSync(path.join(session.downloads, 'sample-patched.d88'));
  };
  // The patch first, under an upper-case extension; then the image.
  const first = await openPage();
  await give(first.page, '#apply-files', [fileOf('FIX.D88PATCH', patch)]);
  assert.equal(await first.page.$eval('#status', (e) => e.textContent), 'FIX.D88PATCH: taken; now choose or drop the image it applies to.');
  await give(first.page, '#apply-files', [env.D88_SAMPLE]);
  await applied(first);
  console.log(`apply, the image given second (opened, then patched): ${await first.page.evaluate(() => window.d88Timings.apply)} ms for the apply`);
  // Then an image the patch was not made for: d88patch's line, the digests
  // side by side, nothing offered.
  const other = path.join(env.D88_IMAGES, 'text.d88');
  await give(first.page, '#image', [other]);
  const refusal = await first.page.$eval('#apply-console', (e) => e.textContent);
  assert.match(refusal, /^d88patch: text\.d88: PROG2: wanted CRC32 [0-9a-f]{8}, SHA-1 [0-9a-f]{40}, found CRC32 [0-9a-f]{8}, SHA-1 [0-9a-f]{40}: not the file the patch was made from$/);
  console.log(`apply to a wrong base: ${refusal}`);
  const found = nativeInfo(other).disks[0].cut_rows.find((r) => r.name === 'PROG2');
  assert.deepEqual((await first.page.$$eval('#apply-table td', (t) => t.map((e) => e.textContent)))[1], `CRC32 ${found.crc32}, SHA-1 ${found.sha1}`);
  assert.equal(await first.page.$eval('#apply-status', (e) => e.textContent), 'd88patch refused: no new image was written.');
  assert.equal(await first.page.$$eval('#apply-result a', (a) => a.length), 0);
  assert.deepEqual(first.seen.errors, []);
  await first.page.close();

  // Both at once; and the image first, then a patch dropped under the name
  // of the page's own output, which goes to the patch and not where the
  // output is written.
  const both = await openPage();
  await give(both.page, '#apply-files', [fileOf('fix.d88patch', patch), env.D88_SAMPLE]);
  await applied(both);
  await both.page.close();
  const second = await openPage(1280);
  await give(second.page, '#image', [env.D88_SAMPLE]);
  const runs = await runsOf(second.page);
  assert.ok(await dropOn(second.page, 'body', { 'sample-patched.d88': patch }));
  await nextRun(second.page, runs);
  await applied(second);
  console.log(`apply, the patch given second: ${await second.page.evaluate(() => window.d88Timings.apply)} ms`);
  await second.page.screenshot({ path: path.join(env.D88_SHOTS, 'apply-1280.png') });
  await second.page.close();
});

test('a patch d88patch refuses shows its refusal line, never the module\'s abort', async () => {
  // Nested a million deep: refused as no JSON document.
  const nested = fileOf('deep.d88patch', '['.repeat(1 << 20));
  const { page, seen } = await openPage();
  await give(page, '#image', [env.D88_SAMPLE]);
  await give(page, '#apply-files', [nested]);
  assert.match(await page.$eval('#apply-console', (e) => e.textContent), /^d88patch: deep\.d88patch: \S.*$/);
  assert.doesNotMatch(await page.$eval('#apply', (e) => e.innerText), /Abort/);
  assert.equal(await page.$eval('#apply-status', (e) => e.textContent), 'd88patch refused: no new image was written.');
  assert.equal(await page.$eval('#status', (e) => e.textContent), 'd88patch refused: no new image was written.');
  assert.equal(await page.$$eval('#apply-result a', (a) => a.length), 0);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('compare with another image: d88diff\'s verdict first, its lines, and the sectors that differ framed on the map', async () => {
  const marked = path.join(env.D88_IMAGES, 'marked.d88');
  const dir = scratch();
  fs.copyFileSync(env.D88_SAMPLE, path.join(dir, 'sample.d88'));
  fs.copyFileSync(marked, path.join(dir, 'marked.d88'));
  const native = spawnSync(env.D88DIFF, ['sample.d88', 'marked.d88'], { cwd: dir });
  assert.equal(native.status, 1);
  const lines = native.stdout.toString().trimEnd().split('\n');
  const verdict = lines.pop();
  assert.equal(verdict, 'the images differ');
  const { page, seen } = await openPage(1280);
  await give(page, '#image', [env.D88_SAMPLE]);
  await give(page, '#compare-file', [marked]);
  assert.equal(await page.$eval('#compare-status', (e) => e.textContent), verdict);
  assert.equal(await page.$eval('#status', (e) => e.textContent), verdict);
  assert.equal(await page.$eval('#compare-console', (e) => e.textContent), lines.join('\n'));
  console.log(`compare of the sample and marked.d88: ${await page.evaluate(() => window.d88Timings.compare)} ms`);
  // Framed: each record of image 1 that differs, the whole of track 43
  // (in image 1 only), at the place the map gives it.
  const map = nativeInfo(env.D88_SAMPLE, '--map');
  const records = map.map.records;
  const placeOf = (track, r) => map.disks[0].map.tracks.find((t) => t.track === track).records.findIndex((i) => records[i][2] === r);
  const expected = [[4, placeOf(4, 3)], [68, placeOf(68, 3)], [68, placeOf(68, 4)], [72, placeOf(72, 6)],
    ...[...Array(16).keys()].map((k) => [43, k])];
  const frames = await page.$$eval('details.disk:first-of-type .differ-marks rect', (r) => r.map((e) => [Number(e.dataset.track), Number(e.dataset.record)]));
  const order = (a, b) => a[0] - b[0] || a[1] - b[1];
  assert.deepEqual(frames.sort(order), expected.sort(order));
  assert.equal(await page.$$eval('details.disk:nth-of-type(2) .differ-marks rect', (r) => r.length), 0);
  await page.screenshot({ path: path.join(env.D88_SHOTS, 'compare-1280.png'), fullPage: true });
  // A gzip of it gives the same.
  await give(page, '#compare-file', [fileOf('marked.d88.gz', require('node:zlib').gzipSync(fs.readFileSync(marked)))]);
  assert.equal(await page.$eval('#compare-status', (e) => e.textContent), verdict);
  assert.equal(await page.$eval('#compare-console', (e) => e.textContent), lines.join('\n'));
  // The same image again: the frames go, and the verdict says so.
  await give(page, '#compare-file', [env.D88_SAMPLE]);
  assert.equal(await page.$eval('#compare-status', (e) => e.textContent), 'the images are the same');
  assert.equal(await page.$$eval('.differ-marks rect', (r) => r.length), 0);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a ZIP of one image opens it and says so; of two, offers a choice; a gzip is unpacked', async () => {
  const dir = scratch();
  const script = 'import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:\n'
    + '    for f in sys.argv[2:]: z.write(f, "game/" + f.split("/")[-1])';
  execFileSync(env.PYTHON3, ['-c', script, path.join(dir, 'one.zip'), env.D88_SAMPLE]);
  execFileSync(env.PYTHON3, ['-c', script, path.join(dir, 'two.zip'), env.D88_SAMPLE, path.join(env.D88_IMAGES, 'two-a.d88')]);
  fs.writeFileSync(path.join(dir, 'sample.d88.gz'), require('node:zlib').gzipSync(fs.readFileSync(env.D88_SAMPLE)));
  const session = await openPage();
  const { page, seen } = session;
  const prog2 = nativeCut(env.D88_SAMPLE).files.PROG2;
  const status = () => page.$eval('#status', (e) => e.textContent);
  for (const [file, words] of [['one.zip', 'Opened sample.d88 from one.zip.'], ['sample.d88.gz', 'Opened sample.d88 from sample.d88.gz.']]) {
    await give(page, '#image', [path.join(dir, file)]);
    assert.equal(await status(), words);
    assert.deepEqual((await page.$$eval('#file-links a', (a) => a.map((e) => e.getAttribute('download')))).slice(0, 5), fiveNames);
    assert.ok((await download(session, 'PROG2')).equals(prog2), file);
    fs.rmSync(path.join(session.downloads, 'PROG2'));
  }
  await give(page, '#image', [path.join(dir, 'two.zip')]);
  assert.equal(await status(), 'two.zip holds 2 files: choose the image to open below.');
  const buttons = await page.$$eval('#unpacked button', (b) => b.map((e) => e.textContent));
  assert.deepEqual(buttons, ['Open sample.d88', 'Open two-a.d88']);
  const runs = await runsOf(page);
  await page.click('#unpacked li:nth-child(2) button');
  await nextRun(page, runs);
  assert.equal(await status(), 'Opened two-a.d88 from two.zip.');
  assert.deepEqual(await page.$$eval('#disk-a option', (o) => o.map((e) => e.textContent)), ['Disk 0: "SYNTH1"', 'Disk 1: "SYNTH3"']);
  assert.equal(await page.$$eval('#unpacked button', (b) => b.length), 0);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a search place opens its sector\'s bytes with the match marked and the sector outlined; a bad hex: or an empty search says so or clears', async () => {
  const image = path.join(env.D88_IMAGES, 'text.d88');
  const { page, seen } = await openPage(1280);
  await give(page, '#image', [image]);
  const disk = 'details.disk:first-of-type';
  const search = async (text) => {
    await page.$eval(`${disk} .bytes input[type=search]`, (e) => { e.value = ''; });
    if (text) await page.type(`${disk} .bytes input[type=search]`, text);
    await page.click(`${disk} .bytes .find button`);
  };
  await search('ACROSS-SECTORS');
  await page.waitForSelector(`${disk} .found a.place`, { timeout: 20000 });
  await page.click(`${disk} .found a.place`);
  await page.waitForSelector(`${disk} .dump-view mark`, { timeout: 20000 });
  assert.match(await page.$eval(`${disk} .dump-view .dump-heading`, (e) => e.textContent), /^disk 0 track 67 R 16 /);
  // "ACROSS" at +0xfa to the sector's end; "-SECTORS" is in the next one.
  assert.deepEqual(await page.$$eval(`${disk} .dump-view mark`, (m) => m.map((e) => e.textContent)), ['41 43 52 4f 53 53']);
  assert.match(await page.$eval(`${disk} .dump-view pre`, (e) => e.textContent), /^00f0 {2}([0-9a-f]{2} ){10}41 43 52 4f 53 53 {2}/m);
  assert.match(await page.$eval(`${disk} .sector-info`, (e) => e.textContent), /^track 67 C 33 H 1 R 16 /);
  assert.equal(await page.$eval(`${disk} .sector-highlight`, (e) => e.getAttribute('visibility')), 'visible');
  for (const bad of ['hex:4', 'hex:zz']) {
    await search(bad);
    assert.equal(await page.$eval(`${disk} .found`, (e) => e.textContent),
      `${bad}: after hex: come pairs of hex digits, each pair a byte, such as hex:4142 for AB.`);
    assert.equal(await page.$$eval(`${disk} .found-marks path`, (p) => p.length), 0);
  }
  await search('ACROSS');
  await page.waitForSelector(`${disk} .found a.place`, { timeout: 20000 });
  await search('');
  assert.equal(await page.$eval(`${disk} .found`, (e) => e.textContent), '');
  assert.equal(await page.$$eval(`${disk} .found-marks path`, (p) => p.length), 0);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a search of many thousands of places lists the first and ends in d88info\'s own last words', async () => {
  const image = path.join(env.D88_IMAGES, 'merging.d88');
  const text = 'hex:0000000000000000';
  // Status 1: past its first 100,000 places d88info only counts them.
  const run = spawnSync(env.D88INFO, ['--json', '--disk', '0', '--find', text, '--', image], { maxBuffer: 1 << 30 });
  assert.equal(run.status, 1);
  const native = JSON.parse(run.stdout).finds[0];
  const { page, seen } = await openPage(1280);
  await give(page, '#image', [image]);
  const disk = 'details.disk:first-of-type';
  await page.type(`${disk} .bytes input[type=search]`, text);
  await page.click(`${disk} .bytes .find button`);
  await page.waitForFunction((selector) => !/^Searching/.test(document.querySelector(selector).textContent), { timeout: 120000 }, `${disk} .found`);
  const words = await page.$$eval(`${disk} .found > p`, (p) => p.map((e) => e.textContent));
  const last = Object.entries(native).filter(([key, value]) => key !== 'text' && typeof value === 'string' && value).map(([, value]) => value);
  assert.ok(native.found > native.places.length);
  assert.deepEqual(words, [`${native.found} places, the first ${native.places.length} listed`, ...last]);
  assert.equal(await page.$$eval(`${disk} .found li`, (li) => li.length), Math.min(1000, native.places.length));
  assert.equal(await page.$eval(`${disk} .found li`, (e) => e.textContent), native.places[0].text);
  assert.deepEqual(seen.errors, []);
  await page.close();
});

test('a tool that aborts (out of memory, say) is said in words: no "Aborted()", no file offered, the search not left without a word', async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // The workers' runs of d88patch apply and of d88info --find end as an
  // aborting module's do: callMain throws, no exit status comes.
  await page.evaluateOnNewDocument(() => {
    new MutationObserver((changes, observer) => {
      const script = document.getElementById('d88-worker');
      if (!script || !script.textContent.includes('const returned = instance.callMain(args);')) return;
      script.textContent = script.textContent.replace('const returned = instance.callMain(args);',
        "if (args.includes('apply') || args.some((a) => a.startsWith('--find='))) throw new WebAssembly.RuntimeError('Aborted(OOM)');\n"
        + 'const returned = instance.callMain(args);');
      observer.disconnect();
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-state=ready]', { timeout: 15000 });
  await give(page, '#image', [env.D88_SAMPLE]);
  await give(page, '#apply-files', [fileOf('fix.d88patch', samplePatch().patch)]);
  assert.equal(await page.$eval('#apply-status', (e) => e.textContent), 'd88patch could not finish here: no new image was written.');
  assert.equal(await page.$$eval('#apply-result a', (a) => a.length), 0);
  const disk = 'details.disk:first-of-type';
  await page.type(`${disk} .bytes input[type=search]`, 'SYNTH');
  await page.click(`${disk} .bytes .find button`);
  await page.waitForFunction((selector) => !/^Searching/.test(document.querySelector(selector).textContent), { timeout: 20000 }, `${disk} .found`);
  assert.equal(await page.$eval(`${disk} .found`, (e) => e.textContent),
    'd88info could not finish here: it stopped before its end, and what it wrote is not shown.');
  assert.doesNotMatch(await page.$eval('body', (e) => e.innerText), /Abort/);
  assert.deepEqual(errors, []);
  await page.close();
});
