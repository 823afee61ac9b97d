// The picture of one disk, drawn from d88map's document: a row of cells per
// present track, one cell per record in stored order (the first 64), each
// cut file's sectors in a colour of its own. Every judgement (which record a
// file takes, what is missing, short or marked) is d88map's; this only draws.
'use strict';

const D88Picture = (() => {
  const SVG = 'http://www.w3.org/2000/svg';
  const palette = ['#2f81f7', '#e3822f', '#2da44e', '#a371f7', '#d4a72c', '#1f9fa8', '#cf5d9a'];
  const cell = 10;   // cell width and height
  const gap = 2;
  const label = 30;  // room for the track number
  // Tracks a column holds where there is room for several side by side.
  const rowsPerWideColumn = 40;

  function element(name, attributes, parent) {
    const node = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    if (parent) parent.appendChild(node);
    return node;
  }

  // The colour of each file, in the order the cut table lists them.
  function fileColours(cutRows) {
    const colours = {};
    cutRows.forEach((row, i) => { colours[row.name] = palette[i % palette.length]; });
    return colours;
  }

  // A cell's words: its ID, what the record says, and its file.
  function describe(track, c) {
    const hex = (v) => `0x${v.toString(16).padStart(2, '0').toUpperCase()}`;
    const parts = [`track ${track} C ${c.c} H ${c.h} R ${c.r} N ${c.n}`];
    if (c.length !== undefined) parts.push(`${c.length} bytes, status ${hex(c.status)}`);
    parts.push(c.file || 'in no cut file');
    if (c.state === 'missing') parts.push('missing: no record with this ID');
    if (c.state === 'short') parts.push(`short: holds ${c.held} of ${c.wanted} bytes`);
    if (c.state === 'unread') parts.push('not read: the cut stopped before it');
    if (c.mark) parts.push(`marked: ${c.mark}`);
    return parts.join('; ');
  }

  // Draws one cell into `group` at (x, y).
  function drawCell(group, x, y, c, colours) {
    const fill = c.file ? colours[c.file] : '#d0d7de';
    const attrs = { x, y, width: cell, height: cell, rx: 1.5 };
    switch (c.state) {
      case 'missing':
        element('rect', { ...attrs, fill: '#fff', stroke: fill, 'stroke-width': 1.2, 'stroke-dasharray': '2 1.5' }, group);
        element('path', { d: `M${x + 2} ${y + 2}L${x + cell - 2} ${y + cell - 2}`, stroke: '#b91c1c', 'stroke-width': 1.4 }, group);
        break;
      case 'short':
        element('rect', { ...attrs, fill: '#fff', stroke: fill, 'stroke-width': 1.2 }, group);
        element('rect', { x, y: y + cell / 2, width: cell, height: cell / 2, fill }, group);
        break;
      case 'unread':
        element('rect', { ...attrs, fill, 'fill-opacity': 0.3 }, group);
        break;
      default:
        element('rect', { ...attrs, fill }, group);
    }
    if (c.mark) {
      element('circle', { cx: x + cell / 2, cy: y + cell / 2, r: 2.6, fill: '#b91c1c', stroke: '#fff', 'stroke-width': 0.8 }, group);
    }
  }

  // The picture of `mapDisk` (d88map) for a disk whose report lists `cutRows`;
  // `info` is the element where the focused or pointed-at sector is described.
  // On a narrow screen the tracks stand in one column, so cells stay large.
  function draw(mapDisk, cutRows, info, narrow) {
    const rowsPerColumn = narrow ? Infinity : rowsPerWideColumn;
    const colours = fileColours(cutRows);
    const tracks = mapDisk.tracks || [];
    const widest = Math.max(16, ...tracks.map((t) => t.cells.length));
    const columnWidth = label + widest * (cell + gap) + 12;
    const columns = Math.max(1, Math.ceil(tracks.length / rowsPerColumn));
    const rows = Math.min(rowsPerColumn, Math.max(1, tracks.length));
    const width = columns * columnWidth;
    const height = rows * (cell + gap) + 4;
    const svg = element('svg', { viewBox: `0 0 ${width} ${height}`, role: 'img',
      'aria-label': `tracks by sectors of disk ${mapDisk.index}` });
    tracks.forEach((track, i) => {
      const x0 = Math.floor(i / rowsPerColumn) * columnWidth;
      const y = (i % rowsPerColumn) * (cell + gap) + 2;
      const row = element('g', { tabindex: 0, class: 'track' }, svg);
      const notable = track.cells.filter((c) => c.state !== 'ok' || c.mark).map((c) => describe(track.track, c));
      const records = track.cells.filter((c) => c.length !== undefined).length;
      const summary = `track ${track.track}: ${records} records` + (notable.length ? `; ${notable.join('; ')}` : '');
      row.setAttribute('aria-label', summary);
      element('text', { x: x0 + label - 4, y: y + cell - 1.5, 'text-anchor': 'end', 'font-size': 8, fill: '#57606a' }, row)
        .textContent = track.track;
      track.cells.forEach((c, k) => {
        const x = x0 + label + k * (cell + gap);
        const g = element('g', {}, row);
        drawCell(g, x, y, c, colours);
        const text = describe(track.track, c);
        element('title', {}, g).textContent = text;
        g.addEventListener('mouseenter', () => { info.textContent = text; });
      });
      row.addEventListener('focus', () => { info.textContent = summary; });
    });
    return svg;
  }

  // The legend: each file's colour, then the cell kinds.
  function legend(cutRows) {
    const colours = fileColours(cutRows);
    const list = document.createElement('ul');
    list.className = 'legend';
    const entry = (text, c) => {
      const item = document.createElement('li');
      const svg = element('svg', { viewBox: `0 0 ${cell} ${cell}`, 'aria-hidden': 'true' }, item);
      drawCell(svg, 0, 0, c, colours);
      item.append(` ${text}`);
      list.appendChild(item);
    };
    for (const row of cutRows) entry(row.name, { file: row.name, state: 'ok' });
    entry('in no cut file', { state: 'ok' });
    entry('marked sector (status or deleted mark)', { state: 'marked', mark: 'x' });
    const first = cutRows.length ? cutRows[0].name : null;
    entry('missing sector', { file: first, state: 'missing' });
    entry('short sector', { file: first, state: 'short' });
    entry('not read (after the stop)', { file: first, state: 'unread' });
    return list;
  }

  return { draw, legend };
})();
