// The page: takes the image, has d88info --map report on it and d88cut cut
// it, both at once in the workers, and shows what they say; offers the files
// d88cut wrote for a Disk A, one by one and as a ZIP (fflate), puts edited
// ones back with d88put, makes and applies patches of them with d88patch,
// and saves a disk as HFE or as a raw image with d88conv.
// Every fact and every tool's word shown is the tools' (the report's texts,
// d88cut's, d88put's, d88patch's and d88conv's lines); this script
// moves bytes and draws, a piece at a time, so that the page keeps answering
// while a crafted image's thousands of records are drawn.
'use strict';

// A run of a step is over; each counts, so that a watcher can wait for the next.
function finished() {
  document.body.dataset.state = 'done';
  document.body.dataset.runs = String(Number(document.body.dataset.runs || 0) + 1);
}

// A link that downloads `bytes` as `name`, its object URL kept in `urls`;
// it says what it does (`does`), then what it gives (`gives`, after the
// name: its size).
function downloadLink(name, bytes, className, urls, does = `Download ${name}`, gives = '') {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  urls.push(url);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  a.textContent = does;
  const size = document.createElement('span');
  size.className = 'size';
  size.textContent = ` ${gives}${bytes.length} bytes`;
  a.append(size);
  if (className) a.className = className;
  return a;
}

// Which of `expected` (the names d88cut cut) a file named `name` is, with
// what browsers and people do to names forgiven: a " (1)" of a second
// download, letter case, and (`withExtension`) an extension, as in
// "PROG2 (1)", "prog2", "PROG2.bin", "PROG2 (1).bin". Undefined when none.
function editedName(name, expected, withExtension = true) {
  const noCopy = (n) => n.replace(/\s*\(\d+\)$/, '');
  const noExtension = (n) => n.replace(/\.[^.\s]*$/, '');
  const forms = [noCopy(name.trim())];
  if (withExtension) forms.push(noCopy(noExtension(name.trim())), noExtension(forms[0]));
  for (const form of forms) {
    const found = expected.find((e) => e.toUpperCase() === form.toUpperCase());
    if (found) return found;
  }
  return undefined;
}

// The name without its extension, for the names the page makes from it.
function stemOf(name, fallback) {
  return name.replace(/\.[^.]*$/, '') || fallback;
}

// Lets the page take input and paint before the next piece of work.
function breather() {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

// An element `tag` with `attributes` and, when given, its text.
function make(tag, attributes = {}, text) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

// A line of the page's own, marked when it says a problem.
function say(element, text, problem = false) {
  element.textContent = text;
  element.classList.toggle('problem', problem);
}

(() => {
  const $ = (id) => document.getElementById(id);
  const sjis = new TextDecoder('shift_jis');
  const utf8 = new TextDecoder();
  const timings = {};
  window.d88Timings = timings;
  const urls = [];  // object URLs of the current image's links
  // Pieces of drawing run for this long before the page gets a breather.
  const sliceMs = 30;
  let opened = 0;  // the image being shown; an older one's drawing stops

  const link = (name, bytes, className, ...words) => downloadLink(name, bytes, className, urls, ...words);
  let shown = null;  // the name of the image the page shows, once one is kept

  // A digest triple as the report prints it.
  function digests(of) {
    if (!of || of.crc32 === null || of.crc32 === undefined) return '—';
    return `crc32 ${of.crc32}  md5 ${of.md5}  sha1 ${of.sha1}`;
  }

  function facts(pairs) {
    const dl = make('dl', { class: 'facts' });
    for (const [term, value, className] of pairs) {
      dl.append(make('dt', {}, term));
      const dd = make('dd', className ? { class: className } : {}, value);
      dl.append(dd);
    }
    return dl;
  }

  function cutRowTable(rows) {
    const wrap = make('div', { class: 'table-wrap' });
    const table = make('table', { class: 'cut-rows' });
    const head = make('tr', { class: 'head' });
    const columns = ['file', 'from', 'sectors read', 'bytes written', 'marked sectors', 'digests of what d88cut writes'];
    for (const h of columns) head.append(make('th', { scope: 'col' }, h));
    table.append(head);
    // Each cell carries its column's name, which a narrow screen shows.
    const cell = (column, attributes, text) => make('td', { ...attributes, 'data-label': columns[column] }, text);
    for (const row of rows) {
      const tr = make('tr');
      tr.append(make('th', { scope: 'row' }, row.name));
      tr.append(cell(1, {}, `track ${row.track} R ${row.sector}`));
      const stop = row.stop ? `; ${row.stop.text}` : '';
      tr.append(cell(2, stop ? { class: 'warning' } : {}, `${row.sectors_read} of ${row.sectors}${stop}`));
      tr.append(cell(3, { class: 'num' }, `${row.bytes_written} of ${row.size}`));
      tr.append(cell(4, row.marked_text ? { class: 'warning' } : {}, row.marked_text || 'none'));
      tr.append(cell(5, { class: 'digest' }, digests(row)));
      table.append(tr);
    }
    wrap.append(table);
    return wrap;
  }

  // Pictures are drawn when they come near the window: in an open disk, a
  // window's height or less away.
  const nearView = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (!entry.isIntersecting) continue;
      nearView.unobserve(entry.target);
      entry.target.d88Draw();
    }
  }, { rootMargin: '100% 0px' });

  // The raw image's extension for each media byte that has one.
  const rawExtensions = { 0x00: '2d', 0x10: '2dd', 0x20: '2hd' };

  // "Save as HFE" and "Save as raw image" for disk `disk` of the image kept:
  // d88conv's words and the file it wrote, `stem` and the format's extension.
  function conversions(disk, stem) {
    const part = make('div', { class: 'convert' });
    const buttons = make('p');
    const words = make('pre', { class: 'convert-console' });
    words.hidden = true;
    const status = make('p', { class: 'convert-status', role: 'status', 'aria-live': 'polite' });
    const result = make('ul', { class: 'links' });
    const save = async (extension) => {
      const output = `${stem}.${extension}`;
      document.body.dataset.state = 'working';
      result.replaceChildren();
      const run = await D88Tools.convert(disk.index, output);
      const text = utf8.decode(run.both).trimEnd();
      words.textContent = text;
      words.hidden = text === '';
      const bytes = run.status === 0 ? run.files[output] : undefined;
      if (bytes) {
        say(status, `d88conv wrote ${output} (${bytes.length} bytes).`);
        const li = make('li');
        li.append(link(output, bytes, 'converted', `Download ${output}`, `${output}, `));
        result.append(li);
      } else {
        say(status, 'd88conv refused: nothing was written.', true);
      }
      finished();
    };
    const hfe = make('button', { type: 'button', class: 'save-hfe' }, 'Save as HFE');
    hfe.onclick = () => save('hfe');
    buttons.append(hfe);
    const raw = rawExtensions[disk.media_type.value];
    if (raw !== undefined) {
      const button = make('button', { type: 'button', class: 'save-raw' }, 'Save as raw image');
      button.onclick = () => save(raw);
      buttons.append(' ', button, ` (.${raw}, a regular disk only)`);
    }
    part.append(buttons, words, status, result);
    return part;
  }

  // One disk's report, its summary line always and the rest once it is
  // open (`open`: from the start); `picture` draws its map, once. Its
  // conversions are named from `stem`.
  function diskSection(disk, mapText, open, stem) {
    const details = make('details', { class: 'disk' });
    const name = disk.header_read ? disk.name.text : '(no header)';
    const kind = disk.header_read ? disk.recognition.text : 'not read';
    details.append(make('summary', {}, `Disk ${disk.index}: "${name}", ${kind}`));
    let picture = async () => {};
    const fill = () => {
      if (!disk.header_read) {
        details.append(make('p', { class: 'problem' }, 'Its disk header could not be read whole.'));
        return;
      }
      const marked = disk.marked.records
        ? `${disk.marked.records} records: ` + disk.marked.by_meaning.map((m) => `${m.records} ${m.meaning}`).join(', ')
        : 'none';
      details.append(facts([
        ['offset', `${disk.offset}`],
        ['name', `"${disk.name.text}"`],
        ['media', disk.media_type.text],
        ['write protection', disk.write_protect.text],
        ['size', `${disk.size} bytes`],
        ['tracks', `${disk.tracks_present} present`],
        ['recognised', disk.recognition.text],
        ['marked sectors', marked, disk.marked.records ? 'warning' : ''],
        ['stored', `${disk.stored.bytes} bytes  ${digests(disk.stored)}`, 'digest'],
        ['payload', `${disk.payload.records} records, ${disk.payload.bytes} bytes  ${digests(disk.payload)}`, 'digest'],
        ...disk.notes.map((note) => ['note', note, 'warning']),
      ]));
      details.append(conversions(disk, stem));
      if (disk.cut_rows.length) {
        details.append(make('h4', {}, 'Cut rows, as d88cut reads them'));
        details.append(cutRowTable(disk.cut_rows));
        for (const row of disk.cut_rows) {
          if (row.duplicates.length) {
            details.append(make('p', { class: 'warning' }, `${row.name}: IDs carried twice: ${row.duplicates.join(', ')}`));
          }
        }
      }
      const figure = make('figure', { class: 'map' });
      details.append(figure);
      let drawn = null;
      picture = () => {
        if (!drawn) {
          drawn = D88Tools.map(disk.index).then((map) => {
            if (!map) return;
            const caption = make('figcaption', {}, `Tracks by sectors: ${mapText}. `
              + 'Point at a sector, or move to the picture with Tab and from sector to sector with the arrow keys, '
              + 'to read its ID and status; click it or press Enter to see its bytes.');
            const info = make('div', { class: 'sector-info sector-tip', 'aria-live': 'polite' });
            info.hidden = true;
            const svg = D88Picture.draw(map, disk.cut_rows, info, window.innerWidth < 600, disk.index);
            // The picture and, beside it, the bytes of what is picked or found.
            const row = make('div', { class: 'map-row' });
            row.append(svg, D88Bytes.panel(disk.index, disk.cut_rows, svg));
            figure.append(row, info, caption, D88Picture.legend(disk.cut_rows));
          });
        }
        return drawn;
      };
      figure.d88Draw = picture;
      nearView.observe(figure);
    };
    if (open) {
      fill();
      details.open = true;
    } else {
      const first = () => {
        if (!details.open) return;
        details.removeEventListener('toggle', first);
        fill();
      };
      details.addEventListener('toggle', first);
    }
    return { details, picture: () => picture() };
  }

  function clearResult() {
    nearView.disconnect();
    for (const url of urls.splice(0)) URL.revokeObjectURL(url);
    for (const id of ['summary', 'console', 'downloads', 'disks', 'disk-a']) $(id).replaceChildren();
    $('disk-a-choice').hidden = true;
    $('result').hidden = true;
    window.d88Put.withdraw();
    $('report').hidden = true;
  }

  // The files d88cut wrote for each Disk A ({index: {name: bytes}}), from the
  // files it moved into place in order: for each Disk A in turn, each of its
  // cut rows that the report says d88cut writes. Null when they do not match.
  function filesByDisk(moved, diskAs) {
    const byDisk = {};
    let at = 0;
    for (const disk of diskAs) {
      byDisk[disk.index] = {};
      for (const row of disk.cut_rows.filter((r) => r.bytes_written > 0)) {
        const file = moved[at++];
        if (!file || file.name !== row.name || file.bytes.length !== row.bytes_written) return null;
        byDisk[disk.index][row.name] = file.bytes;
      }
    }
    return at === moved.length ? byDisk : null;
  }

  async function timed(key, work) {
    const start = performance.now();
    const result = await work();
    timings[key] = performance.now() - start;
    return result;
  }

  // The links to the files cut from the chosen Disk A, the ZIP of them (in
  // the worker, while the page goes on: the promise is over once its link is
  // there), and the put-back step into that disk.
  async function showFiles(file, name, report, disk, files) {
    for (const url of urls.splice(0)) URL.revokeObjectURL(url);
    const downloads = $('downloads');
    downloads.replaceChildren();
    const several = report.disks.filter((d) => d.header_read && d.recognition.kind === 'disk_a').length > 1;
    window.d88Put.offer(name, disk);
    const names = disk.cut_rows.map((row) => row.name).filter((n) => n in files);
    if (!names.length) return;
    downloads.append(make('h3', {}, several ? `The files d88cut wrote for disk ${disk.index}` : 'The files d88cut wrote'));
    const list = make('ul', { class: 'links', id: 'file-links' });
    for (const n of names) {
      const li = make('li');
      li.append(link(n, files[n]));
      list.append(li);
    }
    downloads.append(list);
    const zip = await D88Tools.zip(Object.fromEntries(names.map((n) => [n, files[n]])));
    if (!list.isConnected) return;
    const li = make('li');
    const stem = stemOf(file.name, 'd88cut');
    const zipName = several ? `${stem}-disk${disk.index}-files.zip` : `${stem}-files.zip`;
    li.append(link(zipName, zip, 'zip', 'Download them all in one ZIP', `${zipName}, `));
    list.append(li);
  }

  // Why `info` (d88info's run) takes the file for no D88 image, in its
  // words, or '' when it is one.
  function notAnImage(info) {
    if (info.status !== 0) return utf8.decode(info.err).trim() || 'd88info could not read it';
    const { report } = info;
    if (report.image.notes.length) return report.image.notes.join('; ');
    return report.disk_count === 0 ? 'd88info finds no disk in it' : '';
  }

  // Opens `file`; one that is no D88 image leaves the image shown as it is.
  async function openImage(file) {
    const mine = ++opened;
    document.body.dataset.state = 'working';
    say($('status'), `Reading ${file.name}…`);
    const started = performance.now();
    // The image's name in the workers' file system: the user's, unless no
    // file can carry it.
    const name = ['', '.', '..'].includes(file.name) ? 'image.d88' : file.name;
    const { info, cut, read } = await D88Tools.open(file, name);
    if (mine !== opened) return;
    timings.steps = { read, info: info.ms, cut: cut.ms };
    const since = () => performance.now() - started;
    timings.at = { tools: since() };
    const refused = notAnImage(info);
    if (refused) {
      if (!shown) clearResult();
      say($('status'), `${file.name} was not opened: ${refused}` + (shown ? `; the page still shows ${shown}.` : '.'), true);
      finished();
      return;
    }
    await D88Tools.keep();
    if (mine !== opened) return;
    shown = file.name;
    clearResult();
    const { report } = info;

    $('result').hidden = false;
    const summary = $('summary');
    const diskAs = report.disks.filter((d) => d.header_read && d.recognition.kind === 'disk_a');
    summary.append(make('p', {}, `${file.name}: ${report.image.bytes} bytes, ${report.disk_count} disk${report.disk_count === 1 ? '' : 's'}`
      + (diskAs.length ? `, ${diskAs.length} of them Disk A.` : '; no Disk A, so there is nothing to cut.')));
    if (report.more_disks_text) summary.append(make('p', { class: 'warning' }, report.more_disks_text));

    $('console').textContent = sjis.decode(cut.both) || '(nothing)';
    if (cut.status !== 0) {
      summary.append(make('p', { class: 'problem' }, `d88cut ended with status ${cut.status}.`));
    }

    // The files of each Disk A; when they cannot be told apart, those d88cut
    // left, offered with the first Disk A.
    const byDisk = filesByDisk(cut.moved, diskAs);
    let filesShown = Promise.resolve();
    if (diskAs.length) {
      const filesOf = (disk) => (byDisk ? byDisk[disk.index] : cut.files);
      if (byDisk && diskAs.length > 1) {
        const select = $('disk-a');
        for (const disk of diskAs) select.append(make('option', { value: disk.index }, `Disk ${disk.index}: "${disk.name.text}"`));
        select.onchange = () => {
          const disk = diskAs.find((d) => String(d.index) === select.value);
          showFiles(file, name, report, disk, filesOf(disk)).then(finished);
        };
        $('disk-a-choice').hidden = false;
      }
      filesShown = showFiles(file, name, report, diskAs[0], filesOf(diskAs[0]));
    }

    timings.at.files = since();
    $('report').hidden = false;
    const disks = $('disks');
    let first = null;
    let slice = performance.now();
    for (const [i, disk] of report.disks.entries()) {
      const stem = stemOf(file.name, 'image') + (report.disk_count > 1 ? `-disk${disk.index}` : '');
      const section = diskSection(disk, report.map.text, i < 4, stem);
      disks.append(section.details);
      if (i === 0) first = section.picture;
      if (performance.now() - slice > sliceMs) {
        await breather();
        if (mine !== opened) return;
        slice = performance.now();
      }
    }
    timings.at.disks = since();
    // The first disk's picture belongs to the page as it opens; the others
    // follow as they come near the window.
    if (first) {
      await breather();
      if (mine !== opened) return;
      await first();
    }
    await filesShown;
    if (mine !== opened) return;
    timings.total = since();
    say($('status'), `Opened ${file.name}.`);
    finished();
  }

  async function start() {
    try {
      await timed('prepare', () => D88Tools.prepare());
      timings.ready = performance.now();
      say($('status'), 'Ready: choose or drop a D88 image.');
      document.body.dataset.state = 'ready';
    } catch (error) {
      say($('status'), `The tools could not be started in this browser: ${error.message}`, true);
      document.body.dataset.state = 'failed';
      return;
    }
    const open = (file) => openImage(file).catch((error) => {
      say($('status'), `${file.name} could not be read: ${error.message}`, true);
      finished();
    });
    // Edited files: those given to the put-back step, and, once there is a
    // Disk A to put them into, a drop of which one is named as a file d88cut
    // cut (an extension is not forgiven here: it may be an image's).
    D88Input.listen(({ files, edited, patch }) => {
      const names = window.d88Put.names();
      if (patch) {
        window.d88Put.applyPatch(files[0]);
      } else if (edited || (names.length && files.some((f) => editedName(f.name, names, false)))) {
        window.d88Put.take(files);
      } else {
        // One image at a time: the others given with it are named, not lost in silence.
        const others = files.slice(1).map((f) => f.name);
        open(files[0]).then(() => {
          if (!others.length) return;
          const status = $('status');
          say(status, `${status.textContent} One image opens at a time: ${others.join(', ')} not opened.`,
            status.classList.contains('problem'));
        });
      }
    });
  }

  start();
})();

// The put-back step: d88put writes a new image from the one opened and the
// edited files given, named as d88cut cut them, into the chosen Disk A; its
// words are shown as they are, and only an image it wrote is offered.
(() => {
  const $ = (id) => document.getElementById(id);
  const utf8 = new TextDecoder();
  let current = null;  // { name, disk }
  const urls = [];  // the object URL of the new image
  let made = null;  // the new image d88put wrote: { name, bytes }
  const patchUrls = [];  // the object URLs of the patch step's downloads

  // The words and the download of step `step` ('put' or 'patch') taken away.
  function clearStep(step, stepUrls) {
    for (const url of stepUrls.splice(0)) URL.revokeObjectURL(url);
    $(`${step}-result`).replaceChildren();
    $(`${step}-console`).hidden = true;
    $(`${step}-console`).textContent = '';
    say($(`${step}-status`), '');
  }

  const clearPatch = () => clearStep('patch', patchUrls);

  // A run of `tool` in step `step`: its words shown as they are, and the
  // file it wrote (`output`) offered as `does`, or `refused` said. Gives
  // that file's bytes, or undefined.
  function showRun(step, tool, run, output, className, stepUrls, does, refused) {
    const words = utf8.decode(run.both).trimEnd();
    $(`${step}-console`).textContent = words;
    $(`${step}-console`).hidden = words === '';
    const bytes = run.status === 0 ? run.files[output] : undefined;
    if (!bytes) {
      say($(`${step}-status`), refused, true);
      return undefined;
    }
    say($(`${step}-status`), `${tool} wrote ${output} (${bytes.length} bytes).`);
    const li = make('li');
    li.append(downloadLink(output, bytes, className, stepUrls, does, `${output}, `));
    const list = make('ul', { class: 'links' });
    list.append(li);
    $(`${step}-result`).append(list);
    return bytes;
  }

  const showPatchRun = (run, output, does, refused) =>
    showRun('patch', 'd88patch', run, output, 'patch', patchUrls, does, refused);

  // A patch of the five files from the image opened to the one d88put wrote.
  async function makePatch() {
    clearPatch();
    document.body.dataset.state = 'working';
    const output = `${stemOf(made.name, 'image')}.d88patch`;
    const run = await D88Tools.makePatch(made.bytes, made.name, current.disk.index, output);
    showPatchRun(run, output, 'Download the patch', 'd88patch refused: no patch was written.');
    finished();
  }

  // The patch `file` applied to the image opened.
  async function applyPatch(file) {
    clearPatch();
    document.body.dataset.state = 'working';
    const output = `${stemOf(current.name, 'image')}-patched.d88`;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const run = await D88Tools.applyPatch(bytes, file.name, current.disk.index, output);
    showPatchRun(run, output, 'Download the patched image', 'd88patch refused: no new image was written.');
    finished();
  }

  function clear() {
    clearStep('put', urls);
    $('put-taken').textContent = '';
    made = null;
    $('patch-make').hidden = true;
    clearPatch();
  }

  const refuse = (text) => say($('put-status'), text, true);

  // The files given, each as the name d88cut cut it under; the page says
  // which it took as which, and refuses when no file has a name or two have
  // the same.
  async function put(files) {
    clear();
    document.body.dataset.state = 'working';
    const expected = current.disk.cut_rows.map((row) => row.name);
    const byName = new Map();
    const unknown = [];
    for (const file of files) {
      const name = editedName(file.name, expected);
      if (name === undefined) unknown.push(file.name);
      else byName.set(name, [...(byName.get(name) || []), file]);
    }
    const took = [...byName].map(([name, given]) => (given[0].name === name ? name : `${given[0].name} as ${name}`));
    const taken = [];
    if (took.length) taken.push(`Took ${took.join(', ')}.`);
    if (unknown.length) {
      taken.push(`${byName.size ? 'Left out' : 'Not taken'}: ${unknown.join(', ')}, named as none of ${expected.join(', ')}`
        + ` (a copy such as "${expected[0]} (1)", "${expected[0].toLowerCase()}" or "${expected[0]}.bin" is taken as ${expected[0]}).`);
    }
    $('put-taken').textContent = taken.join(' ');
    const twice = [...byName].filter(([, given]) => given.length > 1);
    if (twice.length || !byName.size) {
      refuse(twice.length
        ? twice.map(([name, given]) => `${given.map((f) => f.name).join(' and ')} would both be ${name}`).join('; ')
          + ': give one file for each name. No new image was written.'
        : 'No file was put back: no new image was written.');
      finished();
      return;
    }
    const edited = {};
    const users = {};
    for (const [name, [file]] of byName) {
      edited[name] = new Uint8Array(await file.arrayBuffer());
      users[name] = file.name;
    }
    // A name of the page's own beside the image, which a fresh run never holds.
    const output = `${stemOf(current.name, 'image')}-put.d88`;
    const run = await D88Tools.put(edited, users, current.disk.index, output);
    const image = showRun('put', 'd88put', run, output, 'image', urls, 'Download the new image',
      'd88put refused: no new image was written.');
    if (image) {
      made = { name: output, bytes: image };
      $('patch-make').hidden = false;
    }
    finished();
  }

  $('make-patch').addEventListener('click', () => {
    if (!made) return;
    makePatch().catch((error) => {
      say($('patch-status'), `The patch could not be made: ${error.message}`, true);
      finished();
    });
  });

  window.d88Put = {
    // Offers to put files back into Disk A `disk` (from the report) of the
    // image last opened, named `name` in the workers.
    offer(name, disk) {
      current = { name, disk };
      clear();
      $('put-names').textContent = disk.cut_rows.map((row) => row.name).join(', ');
      $('put-disk').textContent = `disk ${disk.index}`;
      $('put').hidden = false;
    },
    // Takes the offer back: the image it was for is no longer shown.
    withdraw() {
      current = null;
      clear();
      $('put').hidden = true;
    },
    // The names of the files the Disk A offered was cut into; none before.
    names: () => (current ? current.disk.cut_rows.map((row) => row.name) : []),
    // Applies the patch `file` (the user's) to the image offered.
    applyPatch(file) {
      if (!current) {
        say($('status'), `${file.name}: a patch applies to a Disk A: open its image first.`, true);
        finished();
        return;
      }
      applyPatch(file).catch((error) => {
        say($('patch-status'), `The patch could not be applied: ${error.message}`, true);
        finished();
      });
    },
    // Puts `files` (the user's) back.
    take(files) {
      if (!current) {
        say($('status'), `${files.map((f) => f.name).join(', ')}: edited files go into a Disk A: open its image first.`, true);
        finished();
        return;
      }
      put(files).catch((error) => {
        refuse(`The files could not be put back: ${error.message}`);
        finished();
      });
    },
  };
})();
