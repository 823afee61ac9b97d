// The picture of one disk, drawn from its map in d88info's report (--map): a
// row of cells per present track, one cell per record it gives in stored
// order, each cut file's sectors in a colour and a pattern of its own (told
// apart without telling colours apart), and the cut's sectors that none of
// those records holds after them. The sector under the pointer, or moved to
// with the arrow keys, is outlined and described beside it. Every judgement
// (which record a file takes, where the cut stops and why, what is marked)
// is d88info's; this only draws.
//
// The cells of a track that look alike are one path, and a cell is found
// from where the pointer is, so that a crafted disk's ten thousand cells
// cost a few hundred elements.
'use strict';

const D88Picture = (() => {
  const SVG = 'http://www.w3.org/2000/svg';
  // Colours that stay apart for the common kinds of colour blindness, each
  // with the ink its pattern is drawn in, and a pattern per file besides.
  const palette = [['#0072b2', '#fff'], ['#e69f00', '#000'], ['#009e73', '#fff'], ['#cc79a7', '#000'],
    ['#56b4e9', '#000'], ['#d55e00', '#fff'], ['#f0e442', '#000']];
  const patterns = [
    null,                                       // plain
    'M-1 1l2-2M0 4l4-4M3 5l2-2',                // diagonal stripes
    'M1 1h0.01M3 3h0.01',                       // dots
    'M0 1h4M0 3h4',                             // lines across
    'M0 0l4 4M4 0l-4 4',                        // crossed
    'M1 0v4M3 0v4',                             // lines down
    'M-1 3l2 2M0 0l4 4M3 -1l2 2',               // stripes the other way
  ];
  const grey = '#d0d7de';
  const red = '#b91c1c';
  const cell = 10;   // cell width and height
  const gap = 2;
  const step = cell + gap;
  const label = 30;  // room for the track number
  const top = 2;     // room above the first row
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

  let pictures = 0;  // makes each picture's pattern names its own

  // How each file is painted, in the order the cut table lists them:
  // {colour, paint}, paint being the colour or its pattern. The patterns go
  // into `svg`'s definitions.
  function fileStyles(cutRows, svg) {
    const styles = {};
    const defs = element('defs', {}, svg);
    const prefix = `d88-p${pictures++}-`;
    cutRows.forEach((row, i) => {
      const [colour, ink] = palette[i % palette.length];
      const lines = patterns[i % patterns.length];
      if (!lines) {
        styles[row.name] = { colour, paint: colour };
        return;
      }
      const id = `${prefix}${i}`;
      const pattern = element('pattern', { id, width: 4, height: 4, patternUnits: 'userSpaceOnUse' }, defs);
      element('rect', { width: 4, height: 4, fill: colour }, pattern);
      element('path', { d: lines, stroke: ink, 'stroke-width': 0.9, 'stroke-linecap': 'round', 'stroke-opacity': 0.8 }, pattern);
      styles[row.name] = { colour, paint: `url(#${id})` };
    });
    return styles;
  }
  const plain = { colour: grey, paint: grey };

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
    if (c.cut === 'unread') parts.push(unreadWords);
    if (c.cut === 'read' && !c.record) parts.push('read from a record past those drawn');
    if (c.record && c.record[MARK]) parts.push(`marked: ${c.record[MARK]}`);
    return parts.join('; ');
  }

  const unreadWords = 'not read: the read stopped before it';
  const notable = (c) => (c.cut && c.cut !== 'read') || !c.record || Boolean(c.record[MARK]);

  // How each kind of shape is drawn in a file's style ({colour, paint}).
  const looks = {
    box: ({ paint }) => ({ fill: paint }),
    beyond: ({ paint }) => ({ fill: paint, stroke: '#1b1f24', 'stroke-width': 1, 'stroke-dasharray': '1.5 1.5' }),
    unread: ({ paint }) => ({ fill: paint, 'fill-opacity': 0.3 }),
    missing: ({ colour }) => ({ fill: '#fff', stroke: colour, 'stroke-width': 1.2, 'stroke-dasharray': '2 1.5' }),
    slash: () => ({ stroke: red, 'stroke-width': 1.4, fill: 'none' }),
    hollow: ({ colour }) => ({ fill: '#fff', stroke: colour, 'stroke-width': 1.2 }),
    half: ({ paint }) => ({ fill: paint }),
    mark: () => ({ fill: red, stroke: '#fff', 'stroke-width': 0.8 }),
  };
  // Drawn over the boxes.
  const over = new Set(['slash', 'half', 'mark']);

  // The shapes of one cell at (x, y), each as [look, style, path data].
  function cellShapes(x, y, c, styles) {
    const fill = c.row ? styles[c.row.name] : plain;
    const box = `M${x} ${y}h${cell}v${cell}h${-cell}z`;
    const shapes = [];
    switch (c.cut) {
      case 'missing':
        shapes.push(['missing', fill, box], ['slash', plain, `M${x + 2} ${y + 2}L${x + cell - 2} ${y + cell - 2}`]);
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
      shapes.push(['mark', plain,
        `M${x + cell / 2 - r} ${y + cell / 2}a${r} ${r} 0 1 0 ${2 * r} 0a${r} ${r} 0 1 0 ${-2 * r} 0z`]);
    }
    return shapes;
  }

  // The paths of `shapes` (cellShapes) into `parent`: one per look and
  // style, the boxes first.
  function paint(parent, shapes) {
    const paths = new Map();
    for (const [look, style, d] of shapes) {
      const key = `${over.has(look) ? 1 : 0} ${look} ${style.paint}`;
      if (!paths.has(key)) paths.set(key, { look, style, ds: [] });
      paths.get(key).ds.push(d);
    }
    const keys = [...paths.keys()].sort((a, b) => a[0] - b[0]);
    for (const key of keys) {
      const { look, style, ds } = paths.get(key);
      element('path', { ...looks[look](style), d: ds.join('') }, parent);
    }
  }

  // The picture of a disk from its `map` (D88Tools.map) and the report's
  // `cutRows`; `info` is the element, beside the picture, that describes the
  // sector pointed at or moved to. On a narrow screen the tracks stand in
  // one column, so cells stay large.
  function draw(map, cutRows, info, narrow, index) {
    const rowsPerColumn = narrow ? Infinity : rowsPerWideColumn;
    const tracks = layout(map, cutRows);
    const widest = Math.max(16, ...tracks.map((t) => t.cells.length));
    const columnWidth = label + widest * step + 12;
    const columns = Math.max(1, Math.ceil(tracks.length / rowsPerColumn));
    const rows = Math.min(rowsPerColumn, Math.max(1, tracks.length));
    const width = columns * columnWidth;
    const height = top + rows * step + 4;
    const svg = element('svg', { viewBox: `0 0 ${width} ${height}`, role: 'group', tabindex: 0,
      'aria-label': `tracks by sectors of disk ${index}; the arrow keys move from sector to sector` });
    const styles = fileStyles(cutRows, svg);
    const at = (i, k) => ({ x: Math.floor(i / rowsPerColumn) * columnWidth + label + k * step, y: top + (i % rowsPerColumn) * step + 2 });
    tracks.forEach((track, i) => {
      const { x, y } = at(i, 0);
      const odd = track.cells.filter(notable).map((c) => describe(track.track, c));
      track.summary = `track ${track.track}: ${track.records} records` + (odd.length ? `; ${odd.join('; ')}` : '');
      const row = element('g', { class: 'track', 'aria-label': track.summary, 'data-cells': track.cells.length }, svg);
      element('text', { x: x - 4, y: y + cell - 1.5, 'text-anchor': 'end', 'font-size': 8, fill: '#57606a' }, row)
        .textContent = track.track;
      paint(row, track.cells.flatMap((c, k) => cellShapes(x + k * step, y, c, styles)));
    });

    // The sector shown: outlined, in black and white so that it shows on any
    // colour, and described beside the picture.
    const outline = element('g', { class: 'sector-highlight', visibility: 'hidden' }, svg);
    const dark = element('rect', { width: cell + 2, height: cell + 2, fill: 'none', stroke: '#000', 'stroke-width': 1.6 }, outline);
    const light = element('rect', { width: cell, height: cell, fill: 'none', stroke: '#fff', 'stroke-width': 0.8 }, outline);
    let current = null;  // {i, k}: track i of the picture, its cell k
    function show(i, k, byKey) {
      const track = tracks[i];
      if (!track) return;
      k = Math.max(0, Math.min(k, track.cells.length - 1));
      current = { i, k };
      const { x, y } = at(i, k);
      if (track.cells.length) {
        dark.setAttribute('x', x - 1);
        dark.setAttribute('y', y - 1);
        light.setAttribute('x', x);
        light.setAttribute('y', y);
        dark.setAttribute('width', cell + 2);
      } else {
        // A track with no cells: its number is outlined.
        dark.setAttribute('x', x - label + 2);
        dark.setAttribute('y', y - 1);
        dark.setAttribute('width', label - 4);
        light.setAttribute('x', -100);
      }
      outline.setAttribute('visibility', 'visible');
      info.textContent = track.cells.length ? describe(track.track, track.cells[k]) : track.summary;
      info.hidden = false;
      place(dark.getBoundingClientRect());
      if (byKey) dark.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    }
    // The description right of the sector, else left of it, else below it
    // (above it at the picture's foot): always over the picture, never over
    // the bytes beside or below it.
    function place(box) {
      const frame = info.offsetParent ? info.offsetParent.getBoundingClientRect() : { left: 0, top: 0 };
      const own = svg.getBoundingClientRect();
      const lo = own.left - frame.left;
      const hi = own.right - frame.left;
      const w = info.offsetWidth;
      const h = info.offsetHeight;
      let left = box.right - frame.left + 8;
      let y = box.top - frame.top - 4;
      if (left + w > hi) left = box.left - frame.left - 8 - w;
      if (left < lo) {
        left = Math.max(lo, Math.min(box.left - frame.left, hi - w));
        y = box.bottom - frame.top + 6;
        if (y + h > own.bottom - frame.top) y = box.top - frame.top - 6 - h;
      }
      info.style.left = `${left}px`;
      info.style.top = `${y}px`;
    }
    function hide() {
      outline.setAttribute('visibility', 'hidden');
      info.hidden = true;
    }
    // The sector shown, picked by a click or Enter: its bytes (bytes.js).
    function pick() {
      const track = current && tracks[current.i];
      if (!track || !track.cells.length || !svg.d88OnPick) return;
      svg.d88OnPick(track.track, track.cells[current.k].id[2]);
    }
    svg.addEventListener('click', pick);
    svg.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        pick();
        return;
      }
      const { i, k } = current || { i: 0, k: 0 };
      const moves = {
        ArrowLeft: [i, k - 1], ArrowRight: [i, k + 1], ArrowUp: [i - 1, k], ArrowDown: [i + 1, k],
        Home: [i, 0], End: [i, Infinity],
      };
      const to = moves[event.key];
      if (!to) return;
      event.preventDefault();
      show(Math.max(0, Math.min(to[0], tracks.length - 1)), Math.max(0, to[1]), true);
    });
    svg.addEventListener('focus', () => show(current ? current.i : 0, current ? current.k : 0, false));
    svg.addEventListener('blur', hide);
    // The cell under the pointer, from where it is in the picture's units.
    svg.addEventListener('mousemove', (event) => {
      const matrix = svg.getScreenCTM();
      if (!matrix) return;
      const p = new DOMPoint(event.clientX, event.clientY).matrixTransform(matrix.inverse());
      const column = Math.floor(p.x / columnWidth);
      const line = Math.floor((p.y - top - 2) / step);
      const k = Math.floor((p.x - column * columnWidth - label) / step);
      const i = column * rows + line;
      const track = tracks[i];
      if (line < 0 || line >= rows || !track || k < 0 || k >= track.cells.length) return;
      show(i, k, false);
    });
    // Marks on the records of `places` (d88info --find's), as many as the
    // picture draws: a black diamond edged in white, seen on any colour.
    const marks = element('g', { class: 'found-marks', 'pointer-events': 'none' }, svg);
    svg.d88Mark = (places) => {
      marks.replaceChildren();
      const done = new Set();
      for (const place of places) {
        const i = tracks.findIndex((t) => t.track === place.track);
        const k = place.record;
        if (i < 0 || k === null || k >= tracks[i].cells.length || !tracks[i].cells[k].record) continue;
        if (done.has(`${i} ${k}`)) continue;
        done.add(`${i} ${k}`);
        const { x, y } = at(i, k);
        const h = cell / 2;
        element('path', { d: `M${x + h} ${y + 1}l${h - 1} ${h - 1}l${1 - h} ${h - 1}l${1 - h} ${1 - h}z`,
          fill: '#000', stroke: '#fff', 'stroke-width': 1, 'data-track': place.track, 'data-record': k }, marks);
      }
      return marks.childElementCount;
    };
    // Frames on the records of image 1 that d88diff found to differ
    // ([{track, c, h, r, n, occurrence}] or {track, all}): a magenta frame
    // edged in white.
    const differs = element('g', { class: 'differ-marks', 'pointer-events': 'none' }, svg);
    svg.d88MarkDiffers = (list) => {
      differs.replaceChildren();
      for (const item of list) {
        const i = tracks.findIndex((t) => t.track === item.track);
        if (i < 0) continue;
        const cells = tracks[i].cells;
        let ks = cells.map((c, k) => (c.record ? k : -1)).filter((k) => k >= 0);
        if (!item.all) {
          const same = ks.filter((k) => { const [c, h, r, n] = cells[k].record; return c === item.c && h === item.h && r === item.r && n === item.n; });
          ks = same.length >= item.occurrence ? [same[item.occurrence - 1]] : [];
        }
        for (const k of ks) {
          const { x, y } = at(i, k);
          element('rect', { x: x - 0.5, y: y - 0.5, width: cell + 1, height: cell + 1, fill: 'none', stroke: '#c026d3',
            'stroke-width': 1.8, 'data-track': item.track, 'data-record': k }, differs);
        }
      }
      return differs.childElementCount;
    };
    // Outlines record `k` of track `number`, as a pick would.
    svg.d88Show = (number, k) => {
      const i = tracks.findIndex((t) => t.track === number);
      if (i >= 0) show(i, k, false);
    };
    svg.addEventListener('mouseleave', () => {
      if (document.activeElement === svg && current) show(current.i, current.k, false);
      else hide();
    });
    return svg;
  }

  // The legend: each file's colour and pattern, then the cell kinds.
  function legend(cutRows) {
    const first = cutRows.length ? cutRows[0] : null;
    const entries = [
      ...cutRows.map((row) => [row.name, { row, cut: 'read', record: [] }]),
      ['in no cut file', { record: [] }],
      ['marked sector (status or deleted mark)', { record: [0, 0, 0, 0, 0, 0, 0, 0, 'x'] }],
      ['missing sector', { row: first, cut: 'missing', record: [] }],
      ['short sector', { row: first, cut: 'short', record: [] }],
      [unreadWords, { row: first, cut: 'unread', record: [] }],
      ['read from a record past those drawn', { row: first, cut: 'read', record: null }],
    ];
    const list = document.createElement('ul');
    list.className = 'legend';
    for (const [text, c] of entries) {
      const item = document.createElement('li');
      const svg = element('svg', { viewBox: `0 0 ${cell} ${cell}`, 'aria-hidden': 'true' }, item);
      paint(svg, cellShapes(0, 0, c, fileStyles(cutRows, svg)));
      item.append(` ${text}`);
      list.appendChild(item);
    }
    return list;
  }

  return { draw, legend };
})();
