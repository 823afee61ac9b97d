// The page's first script, in its head: the page takes what it is given from
// the first moment. A file chosen or dropped while the tools start waits here
// until the page's script takes it (D88Input.listen), and no drop anywhere
// opens the file in the tab, however early it comes.
'use strict';

const D88Input = (() => {
  const waiting = [];
  let take = null;

  // `given`: {files, edited, patch}: edited when they were given to the
  // put-back step (its chooser, or a drop on its section); patch when a
  // patch was given to apply (its chooser, or a drop of a .d88patch file).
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

  document.addEventListener('change', (event) => {
    const input = event.target;
    if (!(input instanceof HTMLInputElement) || input.type !== 'file' || !input.files.length) return;
    hand({ files: [...input.files], edited: input.id === 'files', patch: input.id === 'patch-file' });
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
    const patch = files.length > 0 && files.every((f) => /\.d88patch$/i.test(f.name));
    if (files.length) hand({ files, edited: !patch && onPut(event.target), patch });
  });

  return {
    // From now on `handler` takes each input, those that waited first.
    listen(handler) {
      take = handler;
      for (const given of waiting.splice(0)) take(given);
    },
  };
})();
