// The bytes of a disk beside its picture: the hexdump of a sector picked on
// the picture (click or Enter) or of a cut file ("view bytes"), with the text
// column d88info gives in the 8-bit set or in Shift_JIS, and a search that
// lists a text's places and marks their sectors on the picture. Every byte
// and every character comes from d88info's JSON (--dump, --find); this only
// lays them out.
'use strict';

const D88Bytes = (() => {
  function make(name, attributes = {}, text = '') {
    const node = document.createElement(name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    if (text) node.textContent = text;
    return node;
  }

  // How many columns a character of the text column takes: two for a
  // full-width one (Shift_JIS's JIS X 0208), one for the rest.
  const columns = (ch) => {
    const code = ch.codePointAt(0);
    return code >= 0x2e80 && !(code >= 0xff61 && code <= 0xff9f) ? 2 : 1;
  };

  // A line of `width` bytes from d88info's 16: its bytes from `from`, and
  // the text of their columns. A full-width character starting on the last
  // column stays on its line, and the next starts with a space for its
  // second byte, as d88info lays out its own lines.
  function part(line, from, width) {
    const bytes = line.hex.slice(2 * from, 2 * (from + width));
    let column = 0;
    let text = '';
    for (const ch of line.text) {
      const w = columns(ch);
      if (column >= from && column < from + width) text += ch;
      else if (column === from - 1 && w === 2) text += ' ';
      column += w;
    }
    return { offset: line.offset + from, hex: bytes, text };
  }

  // One block's lines into a <pre>: offset, the bytes two digits apart, the
  // text; 8 bytes a line on a narrow screen, so that a line fits whole; the
  // bytes from `mark.from` to `mark.to` (offsets in the block) marked.
  function lines(block, mark) {
    const pre = make('pre', { class: 'dump' });
    const width = window.matchMedia('(max-width: 40rem)').matches ? 8 : 16;
    const shown = width === 16 ? block.lines : block.lines.flatMap((line) => [0, 8].map((from) => part(line, from, 8)))
      .filter((line) => line.hex.length);
    shown.forEach((line, n) => {
      if (n) pre.append('\n');
      pre.append(`${line.offset.toString(16).padStart(4, '0')}  `);
      const pairs = line.hex.match(/../g) || [];
      let plain = '';
      let marked = null;
      pairs.forEach((byte, i) => {
        const at = line.offset + i;
        const inMark = Boolean(mark) && at >= mark.from && at < mark.to;
        const text = (i ? ' ' : '') + byte;
        if (inMark) {
          if (!marked) {
            pre.append(plain + (i ? ' ' : ''));
            plain = '';
            marked = make('mark');
            pre.append(marked);
            marked.textContent = byte;
          } else {
            marked.textContent += text;
          }
        } else {
          if (marked) marked = null;
          plain += text;
        }
      });
      pre.append(`${plain}${' '.repeat(Math.max(0, width * 3 - 1 - pairs.length * 3 + 1))}  ${line.text}`);
    });
    return pre;
  }

  // A --dump document's blocks into `into`, each headed by its heading; what
  // the image does not hold as its line. `mark`: {record, from, to}, bytes
  // to mark in the block of that record (the place a search found).
  function showDump(doc, into, mark) {
    into.replaceChildren();
    let marked = null;
    for (const dump of doc.dumps) {
      for (const block of dump.blocks) {
        const at = mark && block.kind === 'record' && block.record === mark.record ? mark : null;
        const pre = lines(block, at);
        into.append(make('p', { class: 'dump-heading' }, block.heading), pre);
        if (at) marked = pre.querySelector('mark');
      }
      if (dump.missing) into.append(make('p', {}, dump.missing));
      if (dump.note) into.append(make('p', {}, dump.note));
    }
    return marked;
  }

  // How many places a search lists before it is asked for more.
  const placesAtOnce = 1000;

  // The bytes panel of disk `disk`, drawn beside `picture` (D88Picture.draw),
  // with a "view bytes" for each of `cutRows` that d88cut writes.
  function panel(disk, cutRows, picture) {
    const section = make('div', { class: 'bytes' });
    const setLabel = make('label', {}, 'Text column ');
    const set = make('select');
    set.append(make('option', { value: '8bit' }, 'PC-8801 8-bit set'), make('option', { value: 'sjis' }, 'Shift_JIS'));
    setLabel.append(set);
    const files = make('p', { class: 'view-bytes' });
    const form = make('form', { class: 'find' });
    const input = make('input', { type: 'search', 'aria-label': `Text to find on disk ${disk}`, placeholder: 'text, or hex:4142' });
    form.append(input, make('button', { type: 'submit' }, 'Find'));
    const found = make('div', { class: 'found', role: 'status', 'aria-live': 'polite' });
    const shown = make('div', { class: 'dump-view', 'aria-live': 'polite' });
    section.append(setLabel, files, form, found, shown);

    let last = null;  // the WHAT shown and its mark, to show again in the other set
    async function dump(what, mark) {
      last = { what, mark };
      let run;
      try {
        run = await D88Tools.views([`--text=${set.value}`, `--dump=${what}`]);
      } catch (error) {
        shown.textContent = `The bytes could not be shown: ${error.message}`;
        return;
      }
      if (!run || !run.doc) {
        shown.textContent = run ? run.err : '';
        return;
      }
      const marked = showDump(run.doc, shown, mark);
      if (marked) marked.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    }
    set.addEventListener('change', () => { if (last) dump(last.what, last.mark); });
    for (const row of cutRows) {
      if (!row.bytes_written) continue;
      const button = make('button', { type: 'button' }, `view bytes of ${row.name}`);
      button.addEventListener('click', () => dump(`${disk}:${row.name}`));
      files.append(button, ' ');
    }
    picture.d88OnPick = (track, r) => dump(`${disk}:${track}:${r}`);

    // A place found: a link that opens the dump of its sector with the
    // bytes found marked, and outlines the sector on the picture.
    function placeLink(place, length) {
      const a = make('a', { href: '#', class: 'place' }, place.text);
      a.addEventListener('click', (event) => {
        event.preventDefault();
        if (place.record === null) return;
        picture.d88Show(place.track, place.record);
        const end = place.crosses ? Infinity : place.offset + length;
        dump(`${disk}:${place.track}:${place.r}`, { record: place.record, from: place.offset, to: end });
      });
      return a;
    }

    // The search's words: d88info's places, then whatever else its find
    // says (a line in place of the places, the tracks searched only in part,
    // that its listing stopped), and its error when it wrote no document.
    function showFind(run) {
      picture.d88Mark([]);
      if (!run.doc) {
        found.replaceChildren(make('p', { class: 'problem' }, run.err.split('\n')[0] || `d88info ended with status ${run.status}.`));
        return;
      }
      const words = [];
      const list = make('ul');
      for (const find of run.doc.finds) {
        const sizes = find.forms.map((f) => f.hex.length / 2);
        // Past d88info's bound it lists fewer places than it found: both said.
        const count = Number.isInteger(find.found) ? find.found : find.places.length;
        words.push(`${count} place${count === 1 ? '' : 's'}` +
          (count > find.places.length ? `, the first ${find.places.length} listed` : ''));
        // The first places at once; the rest when asked for, so that a
        // search of a crafted image's many thousands keeps the page answering.
        const add = (places) => {
          for (const place of places) {
            const li = make('li');
            li.append(placeLink(place, sizes[place.form] || sizes[0]));
            list.append(li);
          }
        };
        add(find.places.slice(0, placesAtOnce));
        const more = [];
        if (find.places.length > placesAtOnce) {
          const button = make('button', { type: 'button', class: 'more-places' },
            `Show the other ${find.places.length - placesAtOnce} places`);
          button.addEventListener('click', () => {
            add(find.places.slice(placesAtOnce));
            button.remove();
          });
          more.push(button);
        }
        picture.d88Mark(find.places);
        // The find's own last words: its lines (the listing stopped, a disk
        // it does not hold), as d88info gives them.
        const last = [];
        for (const [key, value] of Object.entries(find)) {
          if (key === 'text') continue;
          if (typeof value === 'string' && value) last.push(value);
          else if (value && !Array.isArray(value) && typeof value === 'object' && typeof value.text === 'string') last.push(value.text);
        }
        if (find.capped && find.capped.length && !last.length) {
          last.push(`searched only as far as the 256th record: ${find.capped.map((c) => `track ${c.track}`).join(', ')}`);
        }
        found.replaceChildren(make('p', {}, words.join('; ')), list, ...more, ...last.map((t) => make('p', { class: 'warning' }, t)));
      }
      if (run.status !== 0 && run.err) found.append(make('p', { class: 'problem' }, run.err.trim()));
    }

    form.addEventListener('submit', async (event) => {
      event.preventDefault();
      const text = input.value;
      // An empty search takes the old result away.
      if (!text) {
        found.replaceChildren();
        picture.d88Mark([]);
        return;
      }
      if (/^hex:/i.test(text) && !/^hex:([0-9a-f]{2})+$/i.test(text)) {
        picture.d88Mark([]);
        found.replaceChildren(make('p', { class: 'problem' },
          `${text}: after hex: come pairs of hex digits, each pair a byte, such as hex:4142 for AB.`));
        return;
      }
      found.replaceChildren(make('p', {}, `Searching for ${text}…`));
      try {
        showFind(await D88Tools.views([`--disk=${disk}`, `--find=${text}`]));
      } catch (error) {
        picture.d88Mark([]);
        found.replaceChildren(make('p', { class: 'problem' }, `The search could not be run: ${error.message}`));
      }
    });
    return section;
  }

  return { panel };
})();
