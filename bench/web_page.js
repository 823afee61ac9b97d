// Times the page in headless Chromium: from opening it to ready, and the
// WebAssembly d88cut run in it (a fresh instance in the page's worker, the
// image written into its file system, the run, the files read back) on each
// image; also the whole open of each image (d88info, d88map, d88cut and the
// report drawn) and the longest the page went without answering meanwhile.
// Prints one JSON document of medians in milliseconds.
//   node bench/web_page.js PAGE ROUNDS IMAGE...
'use strict';
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const [page_, rounds_, ...images] = process.argv.slice(2);
const rounds = Number(rounds_);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

(async () => {
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox'] });
  const result = { ready: [], images: {} };
  for (let i = 0; i < rounds; ++i) {
    const page = await browser.newPage();
    const start = Date.now();
    await page.goto(`file://${page_}`);
    await page.waitForSelector('body[data-state=ready]');
    result.ready.push(Date.now() - start);
    await page.close();
  }
  result.ready = median(result.ready);
  const page = await browser.newPage();
  await page.goto(`file://${page_}`);
  await page.waitForSelector('body[data-state=ready]');
  for (const image of images) {
    const name = path.basename(image);
    const runs = Number(await page.evaluate(() => document.body.dataset.runs || 0));
    // The longest the page goes without running a task of its own: how
    // long it would not answer the user.
    await page.evaluate(() => {
      window.longestGap = 0;
      let last = performance.now();
      const tick = () => {
        const now = performance.now();
        window.longestGap = Math.max(window.longestGap, now - last);
        last = now;
        if (!window.stopTicks) setTimeout(tick, 0);
      };
      window.stopTicks = false;
      tick();
    });
    await (await page.$('#image')).uploadFile(image);
    await page.waitForFunction((n) => Number(document.body.dataset.runs || 0) > n, { timeout: 120000 }, runs);
    await new Promise((resolve) => setTimeout(resolve, 200));
    const open = await page.evaluate(() => {
      window.stopTicks = true;
      return { ...window.d88Timings, longestGap: window.longestGap };
    });
    const cuts = await page.evaluate(async (file, n) => {
      const bytes = new Uint8Array(await document.getElementById('image').files[0].arrayBuffer());
      const times = [];
      for (let i = 0; i < n; ++i) {
        const start = performance.now();
        const run = await D88Tools.run('cut', [file], { [file]: bytes });
        times.push(performance.now() - start);
        if (run.status !== 0 || Object.keys(run.files).length !== 5) throw new Error('the cut failed');
      }
      return times;
    }, name, rounds);
    result.images[name] = { cut: median(cuts), open };
  }
  await browser.close();
  console.log(JSON.stringify(result));
})();
