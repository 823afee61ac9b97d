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

  // One block's lines as text: offset, the bytes two digits apart, the text.
  function lines(block) {
    return block.lines.map((line) => {
      const hex = line.hex.match(/../g).join(' ');
      return `${line.offset.toString(16).padStart(4, '0')}  ${hex.padEnd(47)}  ${line.text}`;
    }).join('\n');
  }

  // A --dump document's blocks into `into`, each headed by its heading; what
  // the image does not hold as its line.
  function showDump(doc, into) {
    into.replaceChildren();
    for (const dump of doc.dumps) {
      for (const block of dump.blocks) {
        into.append(make('p', { class: 'dump-heading' }, block.heading), make('pre', { class: 'dump' }, lines(block)));
      }
      if (dump.missing) into.append(make('p', {}, dump.missing));
      if (dump.note) into.append(make('p', {}, dump.note));
    }
  }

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

    let last = null;  // the WHAT shown, to show again in the other set
    async function dump(what) {
      last = what;
      const run = await D88Tools.views([`--text=${set.value}`, `--dump=${what}`]);
      if (!run || !run.doc) {
        shown.textContent = run ? run.err : '';
        return;
      }
      showDump(run.doc, shown);
    }
    set.addEventListener('change', () => { if (last) dump(last); });
    for (const row of cutRows) {
      if (!row.bytes_written) continue;
      const button = make('button', { type: 'button' }, `view bytes of ${row.name}`);
      button.addEventListener('click', () => dump(`${disk}:${row.name}`));
      files.append(button, ' ');
    }
    picture.d88OnPick = (track, r) => dump(`${disk}:${track}:${r}`);
    form.addEventListener('submit', async (event) => {
      event.preventDefault();
      if (!input.value) return;
      const run = await D88Tools.views([`--disk=${disk}`, `--find=${input.value}`]);
      if (!run || !run.doc) {
        found.textContent = run ? run.err : '';
        picture.d88Mark([]);
        return;
      }
      const find = run.doc.finds[0];
      found.replaceChildren(make('p', {}, `${find.places.length} place${find.places.length === 1 ? '' : 's'}`));
      const list = make('ul');
      for (const place of find.places) list.append(make('li', {}, place.text));
      found.append(list);
      picture.d88Mark(find.places);
    });
    return section;
  }

  return { panel };
})();
