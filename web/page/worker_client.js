// The tools, as the page sees them: each request goes to the worker that
// runs the WebAssembly (its script is the text of #d88-worker) and comes back
// as a promise.
'use strict';

const D88Tools = (() => {
  const source = document.getElementById('d88-worker').textContent;
  const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  const waiting = new Map();
  let next = 0;
  worker.onmessage = (event) => {
    const { id, result, error } = event.data;
    const promise = waiting.get(id);
    waiting.delete(id);
    if (error !== undefined) promise.reject(new Error(error));
    else promise.resolve(result);
  };
  const ask = (message) => new Promise((resolve, reject) => {
    const id = next++;
    waiting.set(id, { resolve, reject });
    worker.postMessage({ id, ...message });
  });
  return {
    // Compiles the modules; the page is ready when this is done.
    prepare: () => ask({ op: 'prepare' }),
    // Runs tool `name` ('cut', 'info', 'put', 'map') with `args` on `inputs`
    // ({path: bytes}): {status, out, err, both, files}.
    run: (name, args, inputs) => ask({ op: 'run', name, args, inputs }),
    // The files ({name: bytes}) in one ZIP, by fflate.
    zip: (files) => ask({ op: 'zip', files }),
  };
})();
