// Times pages in headless Chromium, each the same way, so that a page can be
// set against another (main's, say): from opening it to ready; opening each
// image (from giving it to the file input until the page has drawn the
// report and says so), with the longest task the page's main thread ran
// meanwhile (the Long Tasks API: the longest the page could not answer the
// user) and the longest gap between two timer ticks; the first open of each
// image in a fresh page apart, its modules not yet warm; and the WebAssembly
// d88cut run alone in the page's worker (a fresh instance, the image written
// into its file system, the run, the files read back). Prints one JSON
// document of medians in milliseconds, by page and image. With STEPS (a
// JSON object: {image, patch, other, zip, plain}) and a page that has the steps,
// also: the patch applied to `image` once it is open (from giving the patch
// until the page has said its words), `other` compared with it, and the ZIP
// `zip` opened in turns with the image it holds, `plain`.
//   [STEPS=JSON] node bench/web_page.js ROUNDS PAGE[,PAGE...] IMAGE...
'use strict';
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const [rounds_, pages_, ...images] = process.argv.slice(2);
const rounds = Number(rounds_);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function ready(browser, page_) {
  const page = await browser.newPage();
  // The image last given, kept before the page takes it: a page may empty its
  // chooser once it has taken the file.
  await page.evaluateOnNewDocument(() => window.addEventListener('change', (event) => {
    if (event.target.id === 'image' && event.target.files.length) window.benchPicked = event.target.files[0];
  }, true));
  const start = Date.now();
  await page.goto(`file://${page_}`);
  await page.waitForSelector('body[data-state=ready]', { timeout: 60000 });
  return { page, ms: Date.now() - start };
}

// Opens `image` in `page` once: {open, longestTask, longestGap, timings}.
async function openOnce(page, image) {
  const runs = Number(await page.evaluate(() => document.body.dataset.runs || 0));
  await page.evaluate(() => {
    window.bench = { longestTask: 0, longestGap: 0, stop: false };
    window.bench.observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        window.bench.longestTask = Math.max(window.bench.longestTask, entry.duration);
      }
    });
    window.bench.observer.observe({ type: 'longtask' });
    let last = performance.now();
    const tick = () => {
      const now = performance.now();
      window.bench.longestGap = Math.max(window.bench.longestGap, now - last);
      last = now;
      if (!window.bench.stop) setTimeout(tick, 0);
    };
    tick();
  });
  // A file input fires no change for the file it already holds.
  await page.$eval('#image', (e) => { e.value = ''; });
  const input = await page.$('#image');
  const start = Date.now();
  await input.uploadFile(image);
  await page.waitForFunction((n) => Number(document.body.dataset.runs || 0) > n,
    { timeout: 120000, polling: 'mutation' }, runs);
  const open = Date.now() - start;
  // Long tasks are reported a little after they end.
  await new Promise((resolve) => setTimeout(resolve, 300));
  const seen = await page.evaluate(() => {
    window.bench.stop = true;
    window.bench.observer.disconnect();
    return { longestTask: window.bench.longestTask, longestGap: window.bench.longestGap, timings: window.d88Timings };
  });
  if (!/^Opened /.test(await page.$eval('#status', (e) => e.textContent))) throw new Error(`${image} did not open`);
  return { open, ...seen };
}

// Gives `file` to the input `selector` and waits for the page to finish
// with it: the milliseconds from the giving.
async function stepOnce(page, selector, file) {
  const runs = Number(await page.evaluate(() => document.body.dataset.runs || 0));
  await page.$eval(selector, (e) => { e.value = ''; });
  const input = await page.$(selector);
  const start = Date.now();
  await input.uploadFile(file);
  await page.waitForFunction((n) => Number(document.body.dataset.runs || 0) > n,
    { timeout: 120000, polling: 'mutation' }, runs);
  return Date.now() - start;
}

// The steps after an open (STEPS), in pages that have them: {apply, compare,
// zip}, medians, the apply and the compare with the page's own timing of
// the tool's run beside it.
async function stepTimes(browser, page_, steps) {
  const { page } = await ready(browser, page_);
  if (!(await page.$('#apply-files'))) {
    await page.close();
    return null;
  }
  await stepOnce(page, '#image', steps.image);
  const apply = [];
  const applyRun = [];
  const compare = [];
  const compareRun = [];
  for (let i = 0; i < rounds; ++i) {
    apply.push(await stepOnce(page, '#apply-files', steps.patch));
    if (!/^ready: /.test(await page.$eval('#apply-status', (e) => e.textContent))) throw new Error('the patch was not applied');
    applyRun.push(await page.evaluate(() => window.d88Timings.apply));
  }
  for (let i = 0; i < rounds; ++i) {
    compare.push(await stepOnce(page, '#compare-file', steps.other));
    compareRun.push(await page.evaluate(() => window.d88Timings.compare));
  }
  const verdict = await page.$eval('#compare-status', (e) => e.textContent);
  await page.close();
  // The ZIP and the image it holds, in turns in one page, so that both meet
  // the same load.
  const fresh = await ready(browser, page_);
  const zip = [];
  const plain = [];
  for (let i = 0; i < rounds; ++i) {
    zip.push((await openOnce(fresh.page, steps.zip)).open);
    plain.push((await openOnce(fresh.page, steps.plain)).open);
  }
  await fresh.page.close();
  return {
    apply: median(apply), applyRun: median(applyRun), compare: median(compare), compareRun: median(compareRun), verdict,
    zip: median(zip), plain: median(plain),
  };
}

// The cut alone in the page's worker: a page that runs it beside the report
// times it there; an older one is timed from the page.
async function cutTimes(page, name) {
  return page.evaluate(async (file, n) => {
    const picked = window.benchPicked;
    const bytes = new Uint8Array(await picked.arrayBuffer());
    const times = [];
    for (let i = 0; i < n; ++i) {
      const start = performance.now();
      const run = D88Tools.open ? (await D88Tools.open(picked, file)).cut : await D88Tools.run('cut', [file], { [file]: bytes });
      times.push(D88Tools.open ? run.ms : performance.now() - start);
      if (run.status !== 0 || Object.keys(run.files).length !== 5) throw new Error('the cut failed');
    }
    return times;
  }, name, rounds);
}

(async () => {
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
  const result = {};
  for (const page_ of pages_.split(',')) {
    const ms = [];
    for (let i = 0; i < rounds; ++i) {
      const opened = await ready(browser, page_);
      ms.push(opened.ms);
      await opened.page.close();
    }
    const of = { ready: median(ms), images: {} };
    for (const image of images) {
      const { page } = await ready(browser, page_);
      const runs = [];
      for (let i = 0; i < rounds; ++i) runs.push(await openOnce(page, image));
      of.images[path.basename(image)] = {
        first: runs[0].open,
        open: median(runs.map((r) => r.open)),
        steps: runs[runs.length - 1].timings.steps,
        at: { ...runs[runs.length - 1].timings.at, total: runs[runs.length - 1].timings.total },
        longestTask: Math.max(...runs.map((r) => r.longestTask)),
        longestGap: Math.max(...runs.map((r) => r.longestGap)),
        cut: median(await cutTimes(page, path.basename(image))),
      };
      await page.close();
    }
    if (process.env.STEPS) of.steps = await stepTimes(browser, page_, JSON.parse(process.env.STEPS));
    result[page_] = of;
  }
  await browser.close();
  console.log(JSON.stringify(result));
})();
