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

// Which of `expected` (the names d88cut cut, or a disk's file system
// lists) a file named `name` is, with what browsers and people do to names
// forgiven: a " (1)" of a second download, letter case, and
// (`withExtension`) an extension, as in "PROG2 (1)", "prog2", "PROG2.bin",
// "PROG2 (1).bin", "GAME (1).BAS". Undefined when none.
function editedName(name, expected, withExtension = true) {
  const noCopy = (n) => n.replace(/\s*\(\d+\)$/, '');
  const noExtension = (n) => n.replace(/\.[^.\s]*$/, '');
  // A second download of a name with an extension: "GAME (1).BAS".
  const noCopyBeforeExtension = (n) => n.replace(/\s*\(\d+\)(\.[^.\s]*)$/, '$1');
  const forms = [noCopy(name.trim()), noCopyBeforeExtension(name.trim())];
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

// The status line: the last step's words, and, one click away, a longer
// note on them when there is one. Each step's end replaces what an earlier
// one said, a warning with it.
function tell(text, problem = false, note = '') {
  say(document.getElementById('status'), text, problem);
  const details = document.getElementById('status-note');
  details.hidden = !note;
  details.open = false;
  details.querySelector('p').textContent = note;
}

// Whether `file` is a table (d88table(5)), by what it holds, not its name:
// TOML text whose top-level `format` is 1, before any [section].
async function isTable(file) {
  if (file.size > 4 << 20) return false;
  const text = new TextDecoder('utf-8', { fatal: false }).decode(await file.slice(0, 65536).arrayBuffer());
  if (text.includes('\0')) return false;
  for (const line of text.split(/\r?\n/)) {
    const bare = line.replace(/#.*$/, '').trim();
    if (bare.startsWith('[')) return false;
    if (/^format\s*=\s*1\s*$/.test(bare)) return true;
  }
  return false;
}

// Whether `file` is a patch: named so, in any letter case, or a JSON
// object by its first bytes (an image's header holds NUL bytes, and no
// patch does). Its name alone never makes it anything else.
async function isPatch(file) {
  if (/\.d88patch$/i.test(file.name)) return true;
  const head = new Uint8Array(await file.slice(0, 4096).arrayBuffer());
  if (head.includes(0)) return false;
  const text = new TextDecoder().decode(head).replace(/^\uFEFF/, '').trimStart();
  return /^\{\s*("|\})/.test(text);
}

(() => {
  const $ = (id) => document.getElementById(id);
  const sjis = new TextDecoder('shift_jis');
  const utf8 = new TextDecoder();
  const timings = {};
  window.d88Timings = timings;
  const urls = [];  // object URLs of the current image's links
  const fsUrls = [];  // and of its file systems' links, which a Disk A chosen keeps
  // Pieces of drawing run for this long before the page gets a breather.
  const sliceMs = 30;
  let opened = 0;  // the image being shown; an older one's drawing stops

  const link = (name, bytes, className, ...words) => downloadLink(name, bytes, className, urls, ...words);
  let shown = null;  // the name of the image the page shows, once one is kept
  let shownFile = null;  // and the image itself, {file, from}, to open again by a new table
  let table = null;  // the table every run takes, {name, bytes}; null: the game's
  const gameChoiceLabel = $('disk-a-label').textContent;  // the Disk A choice's words
  // The disks whose files the page offers: the Disk A of the game, or each
  // disk the table recognises that has files.
  const withFiles = (report) => report.disks.filter((d) => d.header_read
    && (table ? d.cut_rows.length > 0 : d.recognition.kind === 'disk_a'));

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
    const table = make('table', { class: 'cut-rows stacks' });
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
            const axes = make('p', { class: 'map-axes' }, 'Tracks run down, their sectors across in the order the image stores them.');
            figure.append(axes, row, info, caption, D88Picture.legend(disk.cut_rows));
            window.d88Compare.drawn(disk.index, svg);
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
    for (const url of [...urls.splice(0), ...fsUrls.splice(0)]) URL.revokeObjectURL(url);
    for (const id of ['summary', 'console', 'downloads', 'fs-files', 'disks', 'disk-a']) $(id).replaceChildren();
    $('disk-a-choice').hidden = true;
    $('result').hidden = true;
    $('short-read').hidden = true;
    window.d88Put.withdraw();
    window.d88Compare.withdraw();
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
  async function showFiles(file, name, report, disk, given) {
    for (const url of urls.splice(0)) URL.revokeObjectURL(url);
    const downloads = $('downloads');
    downloads.replaceChildren();
    let files = given;
    if (table) {
      // The table's files as d88get writes them: only those that read whole.
      const got = await D88Tools.get(disk.index);
      files = got.stopped ? {} : got.files;
      downloads.append(make('h3', {}, "d88get's messages"), make('pre', { id: 'get-console' }, utf8.decode(got.both) || '(nothing)'));
    }
    const several = withFiles(report).length > 1;
    window.d88Put.offer(name, disk);
    const names = disk.cut_rows.map((row) => row.name).filter((n) => n in files);
    if (!names.length) return;
    const writer = table ? 'd88get' : 'd88cut';
    downloads.append(make('h3', {}, several ? `The files ${writer} wrote for disk ${disk.index}` : `The files ${writer} wrote`));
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

  // Disk `disk` of d88ls's listing as the put-back step takes a disk: its
  // index, and its files' names and sizes as rows.
  const putTarget = (disk) => ({
    index: disk.index, fileSystem: true, cut_rows: disk.files.map((f) => ({ name: f.name, size: f.size })),
  });

  // The files of each disk that d88ls lists by its own N88-BASIC file
  // system (`listed`: D88Tools.fileSystems()), as it lists them: name,
  // size, attribute words, whole or why not, and the file system's notes;
  // each file d88get wrote is offered, and all of a disk's in one ZIP.
  async function showFileSystems(listed, file, name, report) {
    const box = $('fs-files');
    box.replaceChildren();
    if (!listed.doc) {
      if (listed.status !== 0) {
        const why = listed.stopped ? 'it stopped before its end' : utf8.decode(listed.err).trim();
        box.append(make('p', { class: 'problem' }, `d88ls could not list the disks' own files here: ${why}`));
      }
      return;
    }
    const stem = stemOf(file.name, 'image');
    for (const disk of listed.doc.disks.filter((d) => d.filesystem)) {
      const got = listed.gets[disk.index];
      const files = got.stopped ? {} : got.files;
      const count = disk.files.length === 1 ? '1 file' : `${disk.files.length} files`;
      const part = make('div', { class: 'fs-disk', 'data-disk': disk.index });
      part.append(make('h3', {}, `Disk ${disk.index} "${disk.name.text}": N88-BASIC ${disk.filesystem.media}, ${count}`));
      if (disk.filesystem.notes.length) {
        const notes = make('ul', { class: 'fs-notes' });
        for (const note of disk.filesystem.notes) notes.append(make('li', { class: 'warning' }, note));
        part.append(notes);
      }
      const offered = [];
      if (disk.files.length) {
        const columns = ['file', 'size', 'attributes', 'whole', 'download'];
        const wrap = make('div', { class: 'table-wrap' });
        const grid = make('table', { class: 'fs-files stacks' });
        const head = make('tr', { class: 'head' });
        for (const h of columns) head.append(make('th', { scope: 'col' }, h));
        grid.append(head);
        const cell = (column, attributes, content) => {
          const td = make('td', { ...attributes, 'data-label': columns[column] });
          td.append(content);
          return td;
        };
        for (const entry of disk.files) {
          const tr = make('tr');
          tr.append(make('th', { scope: 'row' }, entry.name));
          tr.append(cell(1, { class: 'num' }, `${entry.size} bytes`));
          tr.append(cell(2, {}, entry.attributes.join(', ')));
          let whole = 'whole';
          if (!entry.whole) whole = `not whole: ${entry.whyNotWhole}`;
          else if (!entry.complete) whole = `not whole: it reads ${entry.stop}`;
          tr.append(cell(3, whole === 'whole' ? {} : { class: 'warning' }, whole));
          // d88get writes the first file of a name; a later one of that name
          // is not what the folder holds.
          const first = !offered.includes(entry.name);
          let download = 'not offered';
          if (entry.name in files && entry.whole && entry.complete && first) {
            download = downloadLink(entry.name, files[entry.name], 'fs-file', fsUrls);
            offered.push(entry.name);
          } else if (entry.whole && entry.complete) {
            download = first ? "not offered: d88get did not write it (its words below)"
              : 'not offered: an earlier file has this name';
          }
          tr.append(cell(4, typeof download === 'string' ? { class: 'warning' } : {}, download));
          grid.append(tr);
        }
        wrap.append(grid);
        part.append(wrap);
      }
      part.append(make('h4', {}, "d88get's messages"), make('pre', { class: 'get-console' }, utf8.decode(got.both) || '(nothing)'));
      if (disk.files.length) {
        const put = make('button', { type: 'button', class: 'put-here' }, `Put edited files back into disk ${disk.index}`);
        put.addEventListener('click', () => {
          window.d88Put.offer(name, putTarget(disk));
          $('put').scrollIntoView();
          $('files').focus();
        });
        const line = make('p');
        line.append(put);
        part.append(line);
      }
      box.append(part);
      if (offered.length) {
        const zip = await D88Tools.zip(Object.fromEntries(offered.map((n) => [n, files[n]])));
        if (!part.isConnected) return;
        const zipName = report.disk_count > 1 ? `${stem}-disk${disk.index}-files.zip` : `${stem}-files.zip`;
        const links = make('ul', { class: 'links' });
        const li = make('li');
        li.append(downloadLink(zipName, zip, 'zip', fsUrls, `Download all files of disk ${disk.index} in one ZIP`, `${zipName}, `));
        links.append(li);
        part.querySelector('.table-wrap').after(links);
      }
    }
  }

  // Why `info` (d88info's run) takes the file for no D88 image, in its
  // words, or '' when it is one.
  function notAnImage(info) {
    if (info.status !== 0) return utf8.decode(info.err).trim() || 'd88info could not read it';
    const { report } = info;
    if (report.image.notes.length) return report.image.notes.join('; ');
    return report.disk_count === 0 ? 'd88info finds no disk in it' : '';
  }

  // Whether `file` is a ZIP or a gzip file, by its first bytes.
  async function isPacked(file) {
    const head = new Uint8Array(await file.slice(0, 4).arrayBuffer());
    const zip = head[0] === 0x50 && head[1] === 0x4b && head[2] === 0x03 && head[3] === 0x04;
    return zip || (head[0] === 0x1f && head[1] === 0x8b);
  }

  const sized = (entry) => ({ name: entry.name, size: entry.bytes.length, bytes: entry.bytes });

  // `file` as the image it holds: itself, or the one file of a ZIP or a
  // gzip file ({file: {name, size, bytes}, from: the ZIP's or gzip's name});
  // the files of a ZIP that holds several, to choose from ({choice, from}).
  async function unpacked(file) {
    if (!(await isPacked(file))) return { file };
    const got = await D88Tools.unpack(await file.arrayBuffer(), file.name);
    if (got.kind === 'gzip') return { file: sized(got), from: file.name };
    if (got.entries.length === 1) return { file: sized(got.entries[0]), from: file.name };
    return { choice: got.entries.map(sized), from: file.name };
  }

  // The files of a ZIP that holds several, each a button that opens it.
  function offerChoice(files, from) {
    const list = make('ul', { class: 'links' });
    for (const file of files) {
      const li = make('li');
      const button = make('button', { type: 'button' }, `Open ${file.name}`);
      button.addEventListener('click', () => open(file, from));
      li.append(button);
      list.append(li);
    }
    $('unpacked').replaceChildren(make('p', {}, `${from} holds ${files.length} files: choose the image to open.`), list);
  }

  // The files d88cut cuts short or not at all, by its cut rows, for the
  // status line's neighbour at the top of the page: where and why each stops.
  function showShortRead(diskAs) {
    const box = $('short-read');
    box.replaceChildren();
    const several = diskAs.length > 1;
    const items = [];
    for (const disk of diskAs) {
      for (const row of disk.cut_rows.filter((r) => r.bytes_written < r.size)) {
        const whose = several ? `disk ${disk.index} ${row.name}` : row.name;
        const stop = row.stop ? `; ${row.stop.text}` : '';
        items.push(row.bytes_written === 0 ? `${whose}: not written${stop}`
          : `${whose}: ${row.bytes_written} of ${row.size} bytes written${stop}`);
      }
    }
    box.hidden = !items.length;
    if (!items.length) return;
    const list = make('ul');
    for (const item of items) list.append(make('li', {}, item));
    box.append(make('p', { class: 'warning' }, 'Short read: d88cut cuts these files short or not at all.'), list);
  }

  // Opens `file` (`from`: the ZIP or gzip file it came out of); one that is
  // no D88 image leaves the image shown as it is.
  async function openImage(given, from) {
    const givenFrom = from;
    const mine = ++opened;
    document.body.dataset.state = 'working';
    tell(`Reading ${given.name}…`);
    const started = performance.now();
    let file = given;
    // A ZIP or gzip file is unpacked by the workers as they open it.
    const packed = !from && await isPacked(given);
    if (mine !== opened) return;
    // The image's name in the workers' file system: the user's, unless no
    // file can carry it.
    let name = packed ? given.name : ['', '.', '..'].includes(file.name) ? 'image.d88' : file.name;
    const { info, cut, read } = await D88Tools.open(file, name, packed);
    if (mine !== opened) return;
    if (cut.choice) {
      const files = cut.choice.map(sized);
      if (files.length) offerChoice(files, given.name);
      tell(files.length ? `${given.name} holds ${files.length} files: choose the image to open below.`
        : `${given.name} was not opened: it holds no file.`, !files.length);
      finished();
      return;
    }
    if (packed) {
      file = cut.image;
      ({ name } = cut.image);
      from = given.name;
    }
    $('unpacked').replaceChildren();
    const label = from ? `${file.name} from ${from}` : file.name;
    timings.steps = { read, info: info.ms, cut: cut.ms };
    const since = () => performance.now() - started;
    timings.at = { tools: since() };
    const refused = notAnImage(info);
    if (refused) {
      if (!shown) clearResult();
      const still = shown ? `; the page still shows ${shown}.` : '.';
      if (info.status !== 0) tell(`${label} was not opened: ${refused}${still}`, true);
      else tell(`${label} was not opened: not a D88 image (and not a ZIP or gzip of one)${still}`, true, refused);
      finished();
      return;
    }
    await D88Tools.keep();
    if (mine !== opened) return;
    const listed = await timed('fileSystems', () => D88Tools.fileSystems());
    if (mine !== opened) return;
    const fsDisks = listed.doc ? listed.doc.disks.filter((d) => d.filesystem) : [];
    shown = file.name;
    shownFile = { file: given, from: givenFrom };
    clearResult();
    const { report } = info;

    $('result').hidden = false;
    const summary = $('summary');
    const diskAs = withFiles(report);
    const kind = table ? `disk with files of the table ${table.name}` : 'Disk A';
    const ownFiles = `with an N88-BASIC file system (${fsDisks.length === 1 ? 'its' : 'their'} files below)`;
    let holds = `; no ${kind}, so there is nothing to cut.`;
    if (diskAs.length) {
      holds = `, ${diskAs.length} of them ${table ? 'with files of the table' : 'Disk A'}`
        + (fsDisks.length ? ` and ${fsDisks.length} ${ownFiles}.` : '.');
    } else if (fsDisks.length) {
      holds = `, ${fsDisks.length} of them ${ownFiles}; ${table ? `none with files of the table ${table.name}` : 'no Disk A'}.`;
    }
    summary.append(make('p', {}, `${file.name}: ${report.image.bytes} bytes, ${report.disk_count} disk${report.disk_count === 1 ? '' : 's'}${holds}`));
    if (report.more_disks_text) summary.append(make('p', { class: 'warning' }, report.more_disks_text));
    // d88cut's words are the game's; a table's files are said by d88get.
    if (!table) showShortRead(diskAs);

    $('console').textContent = sjis.decode(cut.both) || '(nothing)';
    if (cut.stopped) {
      summary.append(make('p', { class: 'problem' }, 'd88cut could not finish here: its files are not offered.'));
    } else if (cut.status !== 0) {
      summary.append(make('p', { class: 'problem' }, `d88cut ended with status ${cut.status}.`));
    }

    // The files of each Disk A; when they cannot be told apart, those d88cut
    // left, offered with the first Disk A.
    const byDisk = table ? {} : filesByDisk(cut.moved, diskAs);
    let filesShown = Promise.resolve();
    if (diskAs.length) {
      const filesOf = (disk) => (cut.stopped || table ? {} : byDisk ? byDisk[disk.index] : cut.files);
      if (byDisk && diskAs.length > 1) {
        const select = $('disk-a');
        for (const disk of diskAs) select.append(make('option', { value: disk.index }, `Disk ${disk.index}: "${disk.name.text}"`));
        select.onchange = () => {
          const disk = diskAs.find((d) => String(d.index) === select.value);
          showFiles(file, name, report, disk, filesOf(disk)).then(finished);
        };
        // A table's disks go by its names: one name when every disk offered
        // has it, else plainly a disk.
        const names = new Set(diskAs.map((d) => d.recognition.text));
        $('disk-a-label').textContent = !table ? gameChoiceLabel
          : `The ${names.size === 1 ? [...names][0] : 'disk'} whose files are offered and put back into`;
        $('disk-a-choice').hidden = false;
      }
      filesShown = showFiles(file, name, report, diskAs[0], filesOf(diskAs[0]));
    }

    const fsShown = showFileSystems(listed, file, name, report);
    // Without a Disk A, the put-back step takes the first file system's disk.
    if (!diskAs.length && fsDisks.length) window.d88Put.offer(name, putTarget(fsDisks[0]));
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
    await fsShown;
    if (mine !== opened) return;
    timings.total = since();
    tell(`Opened ${label}.`);
    window.d88Compare.offer(file.name);
    if (window.d88Apply.waiting()) await window.d88Apply.run();
    finished();
  }

  // The compare step takes its image as this step does.
  window.d88Unpacked = unpacked;

  const open = (file, from) => openImage(file, from).catch((error) => {
    tell(`${file.name} could not be read: ${error.message}`, true);
    finished();
  });

  // Whether `file`, given elsewhere than to a step, is an edited file for
  // the put-back step: named as a file d88cut cut (an extension is not
  // forgiven here: it may be an image's) and of that file's size.
  function looksEdited(file) {
    const rows = window.d88Put.rows();
    const name = editedName(file.name, rows.map((row) => row.name), false);
    return name !== undefined && rows.find((row) => row.name === name).size === file.size;
  }

  // What is given, each file by what it holds: patches go to the apply step,
  // edited files to the put-back step, an image is opened (one at a time:
  // the others given with it are named, not lost in silence).
  async function take({ files, where }) {
    if (where === 'table') {
      await useTable(files[0]);
      return;
    }
    if (where === 'drop') {
      // A table dropped is known by what it holds.
      const tables = [];
      for (const file of files) if (await isTable(file)) tables.push(file);
      if (tables.length) await useTable(tables[0]);
      files = files.filter((f) => !tables.includes(f));
      if (!files.length) {
        finished();
        return;
      }
    }
    if (where === 'edited') {
      // A patch among them, by its bytes, is applied; it is never an edited file.
      const names = window.d88Put.names();
      const patches = [];
      for (const file of files) if (editedName(file.name, names) === undefined && await isPatch(file)) patches.push(file);
      const edited = files.filter((f) => !patches.includes(f));
      if (patches.length) {
        window.d88Apply.given(patches, false);
        await window.d88Apply.start();
      }
      if (edited.length || !patches.length) window.d88Put.take(edited);
      return;
    }
    if (where === 'compare') {
      await window.d88Compare.compare(files[0]);
      return;
    }
    const patches = [];
    const edited = [];
    const images = [];
    for (const file of files) {
      if (await isPatch(file)) patches.push(file);
      else if (where === 'drop' && looksEdited(file)) edited.push(file);
      else images.push(file);
    }
    if (patches.length) window.d88Apply.given(patches, images.length > 0);
    if (images.length) {
      await open(images[0]);
      const others = images.slice(1).map((f) => f.name);
      const status = $('status');
      if (others.length) {
        say(status, `${status.textContent} One image opens at a time: ${others.join(', ')} not opened.`,
          status.classList.contains('problem'));
      }
    } else if (patches.length) {
      await window.d88Apply.start();
    }
    if (edited.length) window.d88Put.take(edited);
  }

  // Opens the image shown again, its report, files and steps by the table
  // now in use.
  async function reopen() {
    if (shownFile) await open(shownFile.file, shownFile.from);
  }

  // Takes the table `file` when d88ls accepts it, for the image shown and
  // the next ones; one refused leaves the table in use as it was, and the
  // refusal line is shown as d88ls says it.
  async function useTable(file) {
    const status = $('table-status');
    const given = { name: ['', '.', '..'].includes(file.name) ? 'table.toml' : file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
    await D88Tools.useTable({ name: given.name, bytes: given.bytes.slice() });
    const check = await D88Tools.checkTable();
    if (check.refused) {
      await D88Tools.useTable(table ? { name: table.name, bytes: table.bytes.slice() } : null);
      say(status, `${check.line} (${table ? `the table ${table.name} stays in use` : "the game's table stays in use"})`, true);
      tell(`${file.name} was not taken as a table: ${check.line}`, true);
      finished();
      return;
    }
    table = given;
    say(status, `Using the table ${table.name} for this image and the next ones.`);
    $('clear-table').hidden = false;
    if (shownFile) await reopen();
    else finished();
  }

  async function clearTable() {
    table = null;
    await D88Tools.useTable(null);
    say($('table-status'), "The table is cleared: the game's own files from now on.");
    $('clear-table').hidden = true;
    if (shownFile) await reopen();
    else finished();
  }

  async function start() {
    try {
      await timed('prepare', () => D88Tools.prepare());
      timings.ready = performance.now();
      tell('Ready: choose or drop a D88 image, or an image and a patch to apply.');
      document.body.dataset.state = 'ready';
    } catch (error) {
      tell(`The tools could not be started in this browser: ${error.message}`, true);
      document.body.dataset.state = 'failed';
      return;
    }
    // One given thing at a time, in the order given.
    let queue = Promise.resolve();
    $('clear-table').addEventListener('click', () => {
      queue = queue.then(clearTable).catch((error) => {
        tell(`The table could not be cleared: ${error.message}`, true);
        finished();
      });
    });
    D88Input.listen((given) => {
      queue = queue.then(() => take(given)).catch((error) => {
        tell(`${given.files.map((f) => f.name).join(', ')} could not be read: ${error.message}`, true);
        finished();
      });
    });
  }

  start();
})();

// The words and the download of step `step` ('put', 'patch' or 'apply') taken away.
function clearStep(step, stepUrls) {
  const $ = (id) => document.getElementById(id);
  for (const url of stepUrls.splice(0)) URL.revokeObjectURL(url);
  $(`${step}-result`).replaceChildren();
  $(`${step}-console`).hidden = true;
  $(`${step}-console`).textContent = '';
  say($(`${step}-status`), '');
}

// A run of `tool` in step `step`: its words shown as they are, and the
// file it wrote (`output`) offered as `does` (`wrote` before the word that
// it did), or that it refused and so `nothing` (what was not written); the
// status line says the same. Gives that file's bytes, or undefined.
function showRun(step, tool, run, output, className, stepUrls, does, nothing, wrote = '') {
  const $ = (id) => document.getElementById(id);
  const words = new TextDecoder().decode(run.both).trimEnd();
  $(`${step}-console`).textContent = words;
  $(`${step}-console`).hidden = words === '';
  const bytes = run.status === 0 ? run.files[output] : undefined;
  if (!bytes) {
    // A module that stops without a status (out of memory, say) is said
    // in the page's words, after whatever the tool wrote until then.
    const text = `${tool} ${run.stopped ? 'could not finish here' : 'refused'}: ${nothing}`;
    say($(`${step}-status`), text, true);
    tell(text, true);
    return undefined;
  }
  const done = `${wrote}${tool} wrote ${output} (${bytes.length} bytes).`;
  say($(`${step}-status`), done);
  tell(done);
  const li = make('li');
  li.append(downloadLink(output, bytes, className, stepUrls, does, `${output}, `));
  const list = make('ul', { class: 'links' });
  list.append(li);
  $(`${step}-result`).append(list);
  return bytes;
}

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

  const clearPatch = () => clearStep('patch', patchUrls);

  const showPatchRun = (run, output, does, nothing) =>
    showRun('patch', 'd88patch', run, output, 'patch', patchUrls, does, nothing);

  // A patch of the five files from the image opened to the one d88put wrote.
  async function makePatch() {
    clearPatch();
    document.body.dataset.state = 'working';
    const output = `${stemOf(made.name, 'image')}.d88patch`;
    const run = await D88Tools.makePatch(made.bytes, made.name, current.disk.index, output);
    showPatchRun(run, output, 'Download the patch', 'no patch was written.');
    finished();
  }

  function clear() {
    clearStep('put', urls);
    $('put-taken').textContent = '';
    made = null;
    $('patch-make').hidden = true;
    clearPatch();
  }

  const refuse = (text) => {
    say($('put-status'), text, true);
    tell(text, true);
  };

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
      const [first] = expected;
      const copy = current.disk.fileSystem ? first.replace(/(\.[^.]*)?$/, ' (1)$1') : `${first} (1)`;
      const extended = current.disk.fileSystem ? '' : ` or "${first}.bin"`;
      taken.push(`${byName.size ? 'Left out' : 'Not taken'}: ${unknown.join(', ')}, named as none of ${expected.join(', ')}`
        + ` (a copy such as "${copy}", "${first.toLowerCase()}"${extended} is taken as ${first}).`);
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
      'no new image was written.');
    if (image) {
      made = { name: output, bytes: image };
      // The patch step's words and digests are a Disk A's five files'.
      $('patch-make').hidden = Boolean(current.disk.fileSystem);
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
    // Offers to put files back into Disk A `disk` (from the report), or
    // into a disk's own file system (`disk.fileSystem`, its files as
    // cut_rows), of the image last opened, named `name` in the workers.
    offer(name, disk) {
      current = { name, disk };
      clear();
      $('put-named').textContent = disk.fileSystem ? 'the disk lists them' : 'they were cut';
      $('put-names').textContent = disk.cut_rows.map((row) => row.name).join(', ');
      $('put-disk').textContent = disk.fileSystem ? `disk ${disk.index}, by its N88-BASIC file system` : `disk ${disk.index}`;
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
    // The cut rows of the Disk A offered; none before.
    rows: () => (current ? current.disk.cut_rows : []),
    // The Disk A offered ({name, disk}), or null.
    current: () => current,
    // Puts `files` (the user's) back.
    take(files) {
      if (!current) {
        tell(`${files.map((f) => f.name).join(', ')}: edited files go into a Disk A: open its image first.`, true);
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

// The apply step: a patch, and the image the page shows; d88patch applies
// the one to the other's Disk A as soon as both are there, whichever came
// first, and again to each image opened after, while the patch stays.
(() => {
  const $ = (id) => document.getElementById(id);
  const urls = [];  // the object URL of the patched image
  let patch = null;  // the patch file given last

  // A digest pair as d88patch names it.
  const pair = (of) => `CRC32 ${of.crc32}, SHA-1 ${of.sha1}`;

  // File by file, the digests the patch wants beside those of the files
  // d88cut cuts from `disk`; none when the patch is no document the page
  // can read (d88patch says why).
  function showDigests(bytes, disk) {
    const table = $('apply-table');
    table.replaceChildren();
    let doc = null;
    try {
      doc = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes));
    } catch (error) {
      return;
    }
    const files = doc && Array.isArray(doc.files) ? doc.files.filter((f) => f && f.before) : [];
    if (!files.length) return;
    const wrap = make('div', { class: 'table-wrap' });
    const grid = make('table', { class: 'apply-digests' });
    const head = make('tr');
    for (const h of ['file', 'the patch applies to', 'this image holds']) head.append(make('th', { scope: 'col' }, h));
    grid.append(head);
    for (const file of files) {
      const row = disk.cut_rows.find((r) => r.name === file.name);
      const wanted = pair({ crc32: String(file.before.crc32).toLowerCase(), sha1: String(file.before.sha1).toLowerCase() });
      let found = 'no such file in the cut table';
      if (row) found = row.bytes_written ? pair(row) : `not written; ${row.stop ? row.stop.text : ''}`;
      const tr = make('tr');
      tr.append(make('th', { scope: 'row' }, String(file.name)), make('td', { class: 'digest' }, wanted),
        make('td', { class: `digest${found === wanted ? '' : ' warning'}` }, found));
      grid.append(tr);
    }
    wrap.append(grid);
    table.append(wrap);
  }

  // d88patch apply of the patch to the Disk A the page offers.
  async function run() {
    clearStep('apply', urls);
    $('apply-table').replaceChildren();
    const current = window.d88Put.current();
    if (!current) {
      const text = `${patch.name}: the image shown holds no Disk A to apply it to.`;
      say($('apply-status'), text, true);
      tell(text, true);
      return;
    }
    document.body.dataset.state = 'working';
    const started = performance.now();
    const bytes = new Uint8Array(await patch.arrayBuffer());
    // The digests beside a Disk A's cut rows; d88patch says the rest.
    if (!current.disk.fileSystem) showDigests(bytes, current.disk);
    const output = `${stemOf(current.name, 'image')}-patched.d88`;
    const ran = await D88Tools.applyPatch(bytes, patch.name, current.disk.index, output);
    showRun('apply', 'd88patch', ran, output, 'image', urls, 'Download the patched image',
      'no new image was written.', 'ready: ');
    window.d88Timings.apply = performance.now() - started;
  }

  window.d88Apply = {
    // Takes `files`, patches, the last of them kept; `imageToo`: an image
    // came with them, and is opened next.
    given(files, imageToo) {
      patch = files[files.length - 1];
      const others = files.slice(0, -1).map((f) => f.name);
      $('apply-taken').textContent = `The patch: ${patch.name}.`
        + (others.length ? ` One patch applies at a time: ${others.join(', ')} not taken.` : '')
        + (imageToo || window.d88Put.current() ? '' : ' Now choose or drop the image it applies to.');
    },
    // Whether a patch waits for an image.
    waiting: () => patch !== null,
    run,
    // A patch given alone: applied to the image shown, or it waits for one.
    async start() {
      if (!window.d88Put.current() && document.getElementById('result').hidden) {
        clearStep('apply', urls);
        tell(`${patch.name}: taken; now choose or drop the image it applies to.`);
      } else {
        await run();
      }
      finished();
    },
  };
})();

// The compare step: d88diff of the image shown and another; its report in
// its words, the verdict first, and the sectors that differ marked on the
// pictures of the disks.
(() => {
  const $ = (id) => document.getElementById(id);
  const utf8 = new TextDecoder();
  let name = null;  // the image shown
  let marks = {};  // by disk index: the records that differ, of image 1
  let pictures = {};  // by disk index: its picture, once drawn

  function clear() {
    marks = {};
    for (const svg of Object.values(pictures)) svg.d88MarkDiffers([]);
    $('compare-console').hidden = true;
    $('compare-console').textContent = '';
    say($('compare-status'), '');
  }

  // The records of image 1 that d88diff's document says differ, by disk:
  // [{track, c, h, r, n, occurrence}], or {track, all} for a track in image
  // 1 only.
  function differing(doc) {
    const byDisk = {};
    for (const pairOf of doc.pairs || []) {
      const list = [];
      for (const s of pairOf.sectors || []) if (s.in !== 'image2') list.push(s);
      for (const t of pairOf.tracks_in_one_only || []) if (t.image === 1) list.push({ track: t.track, all: true });
      byDisk[pairOf.index] = list;
    }
    return byDisk;
  }

  async function compare(file) {
    if (!name) {
      tell(`${file.name}: open an image first, then compare another with it.`, true);
      finished();
      return;
    }
    clear();
    document.body.dataset.state = 'working';
    const started = performance.now();
    // A ZIP or gzip of one image gives that image; of several, none.
    const got = await window.d88Unpacked(file);
    if (got.choice) {
      const text = `${file.name} holds ${got.choice.length} files: give the one image to compare alone.`;
      say($('compare-status'), text, true);
      tell(text, true);
      finished();
      return;
    }
    const other = got.file;
    const bytes = other instanceof Blob ? new Uint8Array(await other.arrayBuffer()) : other.bytes.slice();
    const { text, doc } = await D88Tools.diff(bytes, other.name);
    window.d88Timings.compare = performance.now() - started;
    const lines = utf8.decode(text.out).trimEnd().split('\n');
    const err = utf8.decode(text.err).trimEnd();
    // The verdict is d88diff's last line; a run that wrote none says why on
    // its standard error.
    let verdict = text.out.length ? lines.pop() : err.split('\n')[0];
    if (text.stopped) verdict = 'd88diff could not finish here: no comparison.';
    const problem = text.status !== 0 && text.status !== 1;
    say($('compare-status'), verdict, problem);
    tell(verdict, problem);
    const rest = [...(text.out.length ? lines : []), ...(err && text.out.length ? [err] : err.split('\n').slice(1))].join('\n').trim();
    $('compare-console').textContent = rest;
    $('compare-console').hidden = rest === '';
    if (doc) {
      marks = differing(doc);
      for (const [disk, svg] of Object.entries(pictures)) svg.d88MarkDiffers(marks[disk] || []);
    }
    finished();
  }

  window.d88Compare = {
    // Offers to compare another image with the one shown, named `image`.
    offer(image) {
      name = image;
      clear();
      $('compare-with').textContent = image;
      $('compare').hidden = false;
    },
    withdraw() {
      name = null;
      clear();
      pictures = {};
      $('compare').hidden = true;
    },
    // Disk `disk`'s picture is drawn: the last compare's marks go on it.
    drawn(disk, svg) {
      pictures[disk] = svg;
      svg.d88MarkDiffers(marks[disk] || []);
    },
    compare: (file) => compare(file).catch((error) => {
      tell(`${file.name} could not be compared: ${error.message}`, true);
      finished();
    }),
  };
})();
