// The picture of one disk, drawn from its map in d88info's report (--map): a
// row of cells per present track, one cell per record it gives in stored
// order, each cut file's sectors in a colour of its own, and the cut's
// sectors that none of those records holds after them. Every judgement
// (which record a file takes, where the cut stops and why, what is marked)
// is d88info's; this only draws.
//
// The cells of a track that look alike are one path, and a cell is found
// from where the pointer is, so that a crafted disk's ten thousand cells
// cost a few hundred elements.
'use strict';

const D88Picture = (() => {
  const SVG = 'http://www.w3.org/2000/svg';
  const palette = ['#2f81f7', '#e3822f', '#2da44e', '#a371f7', '#d4a72c', '#1f9fa8', '#cf5d9a'];
  const grey = '#d0d7de';
  const red = '#b91c1c';
  const cell = 10;   // cell width and height
  const gap = 2;
  const step = cell + gap;
  const label = 30;  // room for the track number
  // Tracks a column holds where there is room for several side by side.
  const rowsPerWideColumn = 40;
  // The fields of a record in the map: [c, h, r, n, density, deleted,
  // status, data_length, mark].
  const N = 3;
  const STATUS = 6;
  const LENGTH = 7;
  const MARK = 8;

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

  // Each track's cells: its records, each with the cut row that reads it and
  // how ('read', 'short', 'missing', 'unread'), then the row's sectors that
  // none of them holds; a track the table lacks stands where it belongs.
  function layout(map, cutRows) {
    const tracks = new Map();
    for (const track of map.tracks) {
      tracks.set(track.track, {
        track: track.track,
        records: track.record_count,
        cells: track.records.map((record) => ({ id: record, record })),
      });
    }
    map.cut_sectors.forEach((sectors, i) => {
      const row = cutRows[i];
      for (const [number, c, h, r, cut, place] of sectors) {
        if (!tracks.has(number)) tracks.set(number, { track: number, records: 0, cells: [] });
        const track = tracks.get(number);
        let target = place === null ? undefined : track.cells[place];
        if (!target) {
          target = { id: [c, h, r], record: null };
          track.cells.push(target);
        }
        Object.assign(target, { row, cut });
      }
    });
    return [...tracks.values()].sort((a, b) => a.track - b.track);
  }

  // A cell's words: its ID, what the record says, its file and how the cut
  // takes it.
  function describe(track, c) {
    const hex = (v) => `0x${v.toString(16).padStart(2, '0').toUpperCase()}`;
    const [cc, h, r] = c.id;
    const parts = [`track ${track} C ${cc} H ${h} R ${r}` + (c.record ? ` N ${c.record[N]}` : '')];
    if (c.record) parts.push(`${c.record[LENGTH]} bytes, status ${hex(c.record[STATUS])}`);
    parts.push(c.row ? c.row.name : 'in no cut file');
    if (c.cut === 'short' || c.cut === 'missing') parts.push(c.row.stop.text);
    if (c.cut === 'unread') parts.push('not read: the cut stopped before it');
    if (c.cut === 'read' && !c.record) parts.push('read from a record past those drawn');
    if (c.record && c.record[MARK]) parts.push(`marked: ${c.record[MARK]}`);
    return parts.join('; ');
  }

  const notable = (c) => (c.cut && c.cut !== 'read') || !c.record || Boolean(c.record[MARK]);

  // How each kind of shape is drawn, in the colour `fill`.
  const looks = {
    box: (fill) => ({ fill }),
    beyond: (fill) => ({ fill, stroke: '#1b1f24', 'stroke-width': 1, 'stroke-dasharray': '1.5 1.5' }),
    unread: (fill) => ({ fill, 'fill-opacity': 0.3 }),
    missing: (fill) => ({ fill: '#fff', stroke: fill, 'stroke-width': 1.2, 'stroke-dasharray': '2 1.5' }),
    slash: () => ({ stroke: red, 'stroke-width': 1.4, fill: 'none' }),
    hollow: (fill) => ({ fill: '#fff', stroke: fill, 'stroke-width': 1.2 }),
    half: (fill) => ({ fill }),
    mark: () => ({ fill: red, stroke: '#fff', 'stroke-width': 0.8 }),
  };
  // Drawn over the boxes.
  const over = new Set(['slash', 'half', 'mark']);

  // The shapes of one cell at (x, y), each as [look, colour, path data].
  function cellShapes(x, y, c, colours) {
    const fill = c.row ? colours[c.row.name] : grey;
    const box = `M${x} ${y}h${cell}v${cell}h${-cell}z`;
    const shapes = [];
    switch (c.cut) {
      case 'missing':
        shapes.push(['missing', fill, box], ['slash', '', `M${x + 2} ${y + 2}L${x + cell - 2} ${y + cell - 2}`]);
        break;
      case 'short':
        shapes.push(['hollow', fill, box], ['half', fill, `M${x} ${y + cell / 2}h${cell}v${cell / 2}h${-cell}z`]);
        break;
      case 'unread':
        shapes.push(['unread', fill, box]);
        break;
      default:
        shapes.push([c.record ? 'box' : 'beyond', fill, box]);
    }
    if (c.record && c.record[MARK]) {
      const r = 2.6;
      shapes.push(['mark', '',
        `M${x + cell / 2 - r} ${y + cell / 2}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0z`]);
    }
    return shapes;
  }

  // The paths of `shapes` (cellShapes) into `parent`: one per look and
  // colour, the boxes first.
  function paint(parent, shapes) {
    const paths = new Map();
    for (const [look, fill, d] of shapes) {
      const key = `${over.has(look) ? 1 : 0} ${look} ${fill}`;
      if (!paths.has(key)) paths.set(key, { look, fill, ds: [] });
      paths.get(key).ds.push(d);
    }
    const keys = [...paths.keys()].sort((a, b) => a[0] - b[0]);
    for (const key of keys) {
      const { look, fill, ds } = paths.get(key);
      element('path', { ...looks[look](fill), d: ds.join('') }, parent);
    }
  }

  // The picture of a disk from its `map` (D88Tools.map) and the report's
  // `cutRows`; `info` is the element where the sector pointed at, or the
  // track moved to, is described. On a narrow screen the tracks stand in one
  // column, so cells stay large.
  function draw(map, cutRows, info, narrow, index) {
    const rowsPerColumn = narrow ? Infinity : rowsPerWideColumn;
    const colours = fileColours(cutRows);
    const tracks = layout(map, cutRows);
    const widest = Math.max(16, ...tracks.map((t) => t.cells.length));
    const columnWidth = label + widest * step + 12;
    const columns = Math.max(1, Math.ceil(tracks.length / rowsPerColumn));
    const rows = Math.min(rowsPerColumn, Math.max(1, tracks.length));
    const width = columns * columnWidth;
    const height = rows * step + 4;
    const svg = element('svg', { viewBox: `0 0 ${width} ${height}`, role: 'img',
      'aria-label': `tracks by sectors of disk ${index}` });
    tracks.forEach((track, i) => {
      const x0 = Math.floor(i / rowsPerColumn) * columnWidth;
      const y = (i % rowsPerColumn) * step + 2;
      const odd = track.cells.filter(notable).map((c) => describe(track.track, c));
      track.summary = `track ${track.track}: ${track.records} records` + (odd.length ? `; ${odd.join('; ')}` : '');
      const row = element('g', { tabindex: 0, class: 'track', 'aria-label': track.summary, 'data-cells': track.cells.length }, svg);
      element('text', { x: x0 + label - 4, y: y + cell - 1.5, 'text-anchor': 'end', 'font-size': 8, fill: '#57606a' }, row)
        .textContent = track.track;
      paint(row, track.cells.flatMap((c, k) => cellShapes(x0 + label + k * step, y, c, colours)));
      row.addEventListener('focus', () => { info.textContent = track.summary; });
    });
    // The cell under the pointer, from where it is in the picture's units.
    svg.addEventListener('mousemove', (event) => {
      const matrix = svg.getScreenCTM();
      if (!matrix) return;
      const at = new DOMPoint(event.clientX, event.clientY).matrixTransform(matrix.inverse());
      const column = Math.floor(at.x / columnWidth);
      const line = Math.floor((at.y - 2) / step);
      const k = Math.floor((at.x - column * columnWidth - label) / step);
      const track = tracks[column * rows + line];
      if (line < 0 || line >= rows || !track || k < 0 || k >= track.cells.length) return;
      info.textContent = describe(track.track, track.cells[k]);
    });
    return svg;
  }

  // The legend: each file's colour, then the cell kinds.
  function legend(cutRows) {
    const colours = fileColours(cutRows);
    const first = cutRows.length ? cutRows[0] : null;
    const entries = [
      ...cutRows.map((row) => [row.name, { row, cut: 'read', record: [] }]),
      ['in no cut file', { record: [] }],
      ['marked sector (status or deleted mark)', { record: [0, 0, 0, 0, 0, 0, 0, 0, 'x'] }],
      ['missing sector', { row: first, cut: 'missing', record: [] }],
      ['short sector', { row: first, cut: 'short', record: [] }],
      ['not read (after the stop)', { row: first, cut: 'unread', record: [] }],
      ['read from a record past those drawn', { row: first, cut: 'read', record: null }],
    ];
    const list = document.createElement('ul');
    list.className = 'legend';
    for (const [text, c] of entries) {
      const item = document.createElement('li');
      const svg = element('svg', { viewBox: `0 0 ${cell} ${cell}`, 'aria-hidden': 'true' }, item);
      paint(svg, cellShapes(0, 0, c, colours));
      item.append(` ${text}`);
      list.appendChild(item);
    }
    return list;
  }

  return { draw, legend };
})();
