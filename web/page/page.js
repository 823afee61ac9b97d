// The page: takes the image, runs d88info --json, d88map and d88cut on it,
// and shows what they say; offers the files d88cut wrote, one by one and as
// a ZIP (fflate). Every fact shown is a tool's; this script moves bytes and
// draws.
'use strict';

// A run of a step is over; each counts, so that a watcher can wait for the next.
function finished() {
  document.body.dataset.state = 'done';
  document.body.dataset.runs = String(Number(document.body.dataset.runs || 0) + 1);
}

// A link that downloads `bytes` as `name`, its object URL kept in `urls`.
function downloadLink(name, bytes, className, urls) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  urls.push(url);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  a.textContent = `${name} (${bytes.length} bytes)`;
  if (className) a.className = className;
  return a;
}

(() => {
  const $ = (id) => document.getElementById(id);
  const sjis = new TextDecoder('shift_jis');
  const utf8 = new TextDecoder();
  const timings = {};
  window.d88Timings = timings;
  const urls = [];  // object URLs of the current image's links

  function make(tag, attributes = {}, text) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function say(element, text, problem = false) {
    element.textContent = text;
    element.classList.toggle('problem', problem);
  }

  const link = (name, bytes, className) => downloadLink(name, bytes, className, urls);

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
    const table = make('table');
    const head = make('tr');
    for (const h of ['file', 'from', 'sectors read', 'bytes written', 'marked sectors', 'digests of what d88cut writes']) {
      head.append(make('th', { scope: 'col' }, h));
    }
    table.append(head);
    for (const row of rows) {
      const tr = make('tr');
      tr.append(make('th', { scope: 'row' }, row.name));
      tr.append(make('td', {}, `track ${row.track} R ${row.sector}`));
      const stop = row.stop
        ? `; stops at track ${row.stop.track} R ${row.stop.r} (C ${row.stop.c} H ${row.stop.h}): ${row.stop.reason}`
        : '';
      tr.append(make('td', stop ? { class: 'warning' } : {}, `${row.sectors_read} of ${row.sectors}${stop}`));
      tr.append(make('td', { class: 'num' }, `${row.bytes_written} of ${row.size}`));
      tr.append(make('td', row.marked_text ? { class: 'warning' } : {}, row.marked_text || 'none'));
      tr.append(make('td', { class: 'digest' }, digests(row)));
      table.append(tr);
    }
    wrap.append(table);
    return wrap;
  }

  // One disk's report; its picture is drawn when first shown.
  function diskSection(disk, mapDisk, open) {
    const details = make('details', { class: 'disk' });
    const name = disk.header_read ? disk.name.text : '(no header)';
    const kind = disk.header_read ? disk.recognition.text : 'not read';
    details.append(make('summary', {}, `Disk ${disk.index}: "${name}", ${kind}`));
    if (!disk.header_read) {
      details.append(make('p', { class: 'problem' }, 'Its disk header could not be read whole.'));
      details.open = open;
      return details;
    }
    const marked = disk.marked.records
      ? `${disk.marked.records} records: ` + disk.marked.by_meaning.map((m) => `${m.records} ${m.meaning}`).join(', ')
      : 'none';
    details.append(facts([
      ['offset', `${disk.offset}`],
      ['name', `"${disk.name.text}"`],
      ['media', disk.media_type.text],
      ['write protection', disk.write_protect.on ? `on (0x${disk.write_protect.value.toString(16).toUpperCase()})` : 'off'],
      ['size', `${disk.size} bytes`],
      ['tracks', `${disk.tracks_present} present`],
      ['recognised', disk.recognition.kind === 'unknown' ? `no: ${disk.recognition.reason}` : disk.recognition.text],
      ['marked sectors', marked, disk.marked.records ? 'warning' : ''],
      ['stored', `${disk.stored.bytes} bytes  ${digests(disk.stored)}`, 'digest'],
      ['payload', `${disk.payload.records} records, ${disk.payload.bytes} bytes  ${digests(disk.payload)}`, 'digest'],
      ...disk.notes.map((note) => ['note', note, 'warning']),
    ]));
    if (disk.cut_rows.length) {
      details.append(make('h4', {}, 'Cut rows, as d88cut reads them'));
      details.append(cutRowTable(disk.cut_rows));
      for (const row of disk.cut_rows) {
        if (row.duplicates.length) {
          details.append(make('p', { class: 'warning' }, `${row.name}: IDs carried twice: ${row.duplicates.join(', ')}`));
        }
      }
    }
    const figure = make('figure');
    const caption = make('figcaption', {}, 'Tracks by sectors, in stored order (the first 64 records of each track). '
      + 'Point at a sector, or move to a track with Tab, to read its ID and status.');
    const info = make('p', { class: 'sector-info', 'aria-live': 'polite' });
    let drawn = false;
    const drawPicture = () => {
      if (drawn || !mapDisk) return;
      drawn = true;
      figure.append(D88Picture.draw(mapDisk, disk.cut_rows, info, window.innerWidth < 600), caption,
        D88Picture.legend(disk.cut_rows), info);
    };
    details.append(figure);
    details.addEventListener('toggle', () => { if (details.open) drawPicture(); });
    details.open = open;
    if (open) drawPicture();
    return details;
  }

  function clearResult() {
    for (const url of urls.splice(0)) URL.revokeObjectURL(url);
    for (const id of ['summary', 'console', 'downloads', 'disks']) $(id).replaceChildren();
    $('result').hidden = true;
    $('put').hidden = true;
    $('report').hidden = true;
  }

  // The five files, in the order the first Disk A's cut rows name them.
  function orderedFiles(files, report) {
    const order = [];
    for (const disk of report.disks) for (const row of disk.cut_rows || []) order.push(row.name);
    const names = Object.keys(files).sort((a, b) => {
      const ia = order.indexOf(a);
      const ib = order.indexOf(b);
      return (ia < 0 ? 1e9 : ia) - (ib < 0 ? 1e9 : ib) || (a < b ? -1 : 1);
    });
    return names;
  }

  async function timed(key, work) {
    const start = performance.now();
    const result = await work();
    timings[key] = performance.now() - start;
    return result;
  }

  async function openImage(file) {
    clearResult();
    document.body.dataset.state = 'working';
    say($('status'), `Reading ${file.name}…`);
    const started = performance.now();
    const bytes = new Uint8Array(await file.arrayBuffer());
    const inputs = { [file.name]: bytes };

    const info = await timed('info', () => D88Tools.run('info', ['--json', file.name], inputs));
    if (info.status !== 0) {
      say($('status'), utf8.decode(info.err).trim() || `d88info could not read ${file.name}.`, true);
      finished();
      return;
    }
    const report = JSON.parse(utf8.decode(info.out));
    const map = await timed('map', () => D88Tools.run('map', [file.name], inputs));
    const picture = map.status === 0 ? JSON.parse(utf8.decode(map.out)) : { disks: [] };
    const cut = await timed('cut', () => D88Tools.run('cut', [file.name], inputs));
    timings.total = performance.now() - started;

    $('result').hidden = false;
    const summary = $('summary');
    const cutNames = orderedFiles(cut.files, report);
    const diskAs = report.disks.filter((d) => d.header_read && d.recognition.kind === 'disk_a').length;
    if (report.disk_count === 0) {
      summary.append(make('p', { class: 'problem' },
        `${file.name} (${bytes.length} bytes) holds no disk that d88info can read: it is empty, or not a D88 image.`));
    } else {
      summary.append(make('p', {}, `${file.name}: ${bytes.length} bytes, ${report.disk_count} disk${report.disk_count === 1 ? '' : 's'}`
        + (diskAs ? `, ${diskAs} of them Disk A.` : '; no Disk A, so there is nothing to cut.')));
    }
    if (report.more_disks) {
      summary.append(make('p', { class: 'warning' }, 'The image lists more than 64 disks; only the first 64 were read.'));
    }

    const consoleText = sjis.decode(cut.both);
    $('console').textContent = consoleText || '(nothing)';
    if (cut.status !== 0) {
      summary.append(make('p', { class: 'problem' }, `d88cut ended with status ${cut.status}.`));
    }

    if (cutNames.length) {
      const downloads = $('downloads');
      downloads.append(make('h3', {}, 'The files d88cut wrote'));
      const list = make('ul', { class: 'links', id: 'file-links' });
      for (const name of cutNames) {
        const li = make('li');
        li.append(link(name, cut.files[name]));
        list.append(li);
      }
      const zip = await D88Tools.zip(Object.fromEntries(cutNames.map((n) => [n, cut.files[n]])));
      const li = make('li');
      li.append(link(`${file.name.replace(/\.[^.]*$/, '') || 'd88cut'}-files.zip`, zip, 'zip'));
      list.append(li);
      downloads.append(list);
      window.d88Put && window.d88Put.offer(file.name, bytes, cut.files);
    }

    $('report').hidden = false;
    const disks = $('disks');
    const byIndex = {};
    for (const d of picture.disks) byIndex[d.index] = d;
    report.disks.forEach((disk, i) => disks.append(diskSection(disk, byIndex[disk.index], i < 4)));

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
    $('image').addEventListener('change', (event) => {
      if (event.target.files.length) open(event.target.files[0]);
    });
    let depth = 0;
    document.addEventListener('dragenter', (event) => { event.preventDefault(); depth++; document.body.classList.add('dragging'); });
    document.addEventListener('dragleave', () => { if (--depth <= 0) { depth = 0; document.body.classList.remove('dragging'); } });
    document.addEventListener('dragover', (event) => event.preventDefault());
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      depth = 0;
      document.body.classList.remove('dragging');
      if (event.dataTransfer.files.length) open(event.dataTransfer.files[0]);
    });
  }

  start();
})();

// The put-back step: d88put writes a new image from the one opened and the
// edited files given, named as d88cut cut them; its words are shown as they
// are, and only an image it wrote is offered.
(() => {
  const $ = (id) => document.getElementById(id);
  const utf8 = new TextDecoder();
  let current = null;  // { name, bytes }
  const urls = [];  // the object URL of the new image

  function clear() {
    for (const url of urls.splice(0)) URL.revokeObjectURL(url);
    $('put-result').replaceChildren();
    $('put-console').hidden = true;
    $('put-console').textContent = '';
    $('put-status').textContent = '';
    $('put-status').classList.remove('problem');
  }

  async function put(files) {
    clear();
    document.body.dataset.state = 'working';
    const inputs = { [current.name]: current.bytes };
    for (const file of files) inputs[`edited/${file.name}`] = new Uint8Array(await file.arrayBuffer());
    const output = `${current.name.replace(/\.[^.]*$/, '') || 'image'}-put.d88`;
    const run = await D88Tools.run('put', ['-C', 'edited', current.name, output], inputs);
    const words = utf8.decode(run.both).trimEnd();
    $('put-console').textContent = words;
    $('put-console').hidden = words === '';
    const image = run.status === 0 ? run.files[output] : undefined;
    if (image) {
      $('put-status').textContent = `d88put wrote ${output} (${image.length} bytes).`;
      const a = downloadLink(output, image, 'image', urls);
      const list = document.createElement('ul');
      list.className = 'links';
      const li = document.createElement('li');
      li.append(a);
      list.append(li);
      $('put-result').append(list);
    } else {
      $('put-status').textContent = 'd88put refused: no new image was written.';
      $('put-status').classList.add('problem');
    }
    finished();
  }

  window.d88Put = {
    offer(name, bytes) {
      current = { name, bytes };
      clear();
      $('files').value = '';
      $('put').hidden = false;
    },
  };
  $('files').addEventListener('change', (event) => {
    const files = [...event.target.files];
    if (!current || files.length === 0) return;
    put(files).catch((error) => {
      $('put-status').textContent = `The files could not be put back: ${error.message}`;
      $('put-status').classList.add('problem');
      finished();
    });
  });
})();
