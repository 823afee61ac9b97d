// The page's first script, in its head: the page takes what it is given from
// the first moment. A file chosen or dropped while the tools start waits here
// until the page's script takes it (D88Input.listen), and no drop anywhere
// opens the file in the tab, however early it comes.
'use strict';

const D88Input = (() => {
  const waiting = [];
  let take = null;

  // `given`: {files, where}: where they were given: 'image', 'apply',
  // 'edited' or 'compare' (a step's chooser, or a drop on its section), or
  // 'drop' (a drop anywhere else). What each file is, the page tells from
  // its bytes.
  function hand(given) {
    if (take) {
      take(given);
      return;
    }
    waiting.push(given);
    const status = document.getElementById('status');
    if (status) {
      const names = waiting.flatMap((g) => g.files.map((f) => f.name)).join(', ');
      status.textContent = `Loading the tools… ${names}: taken, and read as soon as they are ready.`;
    }
  }

  const onPut = (target) => Boolean(target instanceof Element && target.closest('#put'));
  const inputs = { image: 'image', 'apply-files': 'apply', files: 'edited', 'compare-file': 'compare', 'table-file': 'table' };
  const sections = [['#put', 'edited'], ['#apply', 'apply'], ['#compare', 'compare']];
  const dropped = (target) => {
    const at = target instanceof Element && sections.find(([selector]) => target.closest(selector));
    return at ? at[1] : 'drop';
  };

  document.addEventListener('change', (event) => {
    const input = event.target;
    if (!(input instanceof HTMLInputElement) || input.type !== 'file' || !input.files.length) return;
    hand({ files: [...input.files], where: inputs[input.id] || 'image' });
    // Emptied, so that the same file chosen again (edited once more) is taken again.
    input.value = '';
  });

  // The overlay says what a drop there will do; it lets the pointer through,
  // so that the drop lands on the section under it.
  let depth = 0;
  const dragging = (on, target) => {
    if (!document.body) return;
    document.body.classList.toggle('dragging', on);
    document.body.classList.toggle('dragging-put', on && onPut(target));
  };
  document.addEventListener('dragenter', (event) => {
    event.preventDefault();
    depth++;
    dragging(true, event.target);
  });
  document.addEventListener('dragleave', () => {
    if (--depth <= 0) {
      depth = 0;
      dragging(false);
    }
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    dragging(true, event.target);
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    depth = 0;
    dragging(false);
    const files = event.dataTransfer ? [...event.dataTransfer.files] : [];
    if (files.length) hand({ files, where: dropped(event.target) });
  });

  return {
    // From now on `handler` takes each input, those that waited first.
    listen(handler) {
      take = handler;
      for (const given of waiting.splice(0)) take(given);
    },
  };
})();
