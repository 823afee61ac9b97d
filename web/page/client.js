// The tools, as the page sees them: each request goes to one of the two
// workers that run the WebAssembly (their script is the text of #d88-worker)
// and comes back as a promise. d88info has a worker of its own, so that an
// image's report and its cut are made at the same time.
'use strict';

const D88Tools = (() => {
  const source = document.getElementById('d88-worker').textContent;
  const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));

  function start() {
    const worker = new Worker(url);
    const waiting = new Map();
    let next = 0;
    worker.onmessage = (event) => {
      const { id, result, error } = event.data;
      const promise = waiting.get(id);
      waiting.delete(id);
      if (error !== undefined) promise.reject(new Error(error));
      else promise.resolve(result);
    };
    return (message, transfer = []) => new Promise((resolve, reject) => {
      const id = next++;
      waiting.set(id, { resolve, reject });
      worker.postMessage({ id, ...message }, transfer);
    });
  }
  const report = start();
  const cut = start();

  return {
    // Compiles the modules; the page is ready when this is done.
    prepare: () => Promise.all([report({ op: 'prepare', tools: ['info'] }),
      cut({ op: 'prepare', tools: ['cut', 'put', 'patch', 'diff', 'conv', 'ls', 'get'] })]),
    // Takes the table `table` ({name, bytes}, or null for the game's) for
    // every run of both workers from now on.
    useTable: (table) => Promise.all([report({ op: 'table', table }), cut({ op: 'table', table })]),
    // d88ls --table on the image kept (or on none): {refused, line}, `line`
    // being its first line of error.
    checkTable: () => cut({ op: 'check-table' }),
    // d88get --table --disk DISK of the image kept: {status, both, files}.
    get: (disk) => cut({ op: 'get', disk }),
    // The image kept's disks that d88ls lists by their own file system,
    // each with d88get's run of it: {status, stopped, err, doc: d88ls's
    // JSON or null, gets: {disk index: {status, both, files}}}.
    fileSystems: () => cut({ op: 'filesystems' }),
    // The image `file` (a File, or {name, bytes}), named `name` in the workers, reported on by
    // d88info --map and cut by d88cut at the same time: {info: {status, err,
    // report}, cut: {status, both, files, moved, image}, read}. The report comes
    // without its disks' maps; `moved` holds every file d88cut wrote, in
    // order ([{name, bytes}]); `read` is how long the file took to read. With
    // `packed`, `file` is a ZIP or gzip file, which each worker unpacks: its
    // one image is the one opened (`cut.image`: {name, size}), or, when it
    // holds none or several, nothing is, and `cut.choice` holds its files
    // ([{name, bytes}]). The put-back step takes this image once it is kept.
    open: async (file, name, packed = false) => {
      const started = performance.now();
      // An image chosen from a ZIP's files comes as its bytes.
      const bytes = file instanceof Blob ? await file.arrayBuffer() : file.bytes.slice().buffer;
      const read = performance.now() - started;
      const copy = bytes.slice(0);
      const [info, cutRun] = await Promise.all([
        report({ op: 'report', bytes: copy, name, packed }, [copy]),
        cut({ op: 'cut', bytes, name, packed }, [bytes]),
      ]);
      return { info, cut: cutRun, read };
    },
    // Makes the image last opened the one the put-back step takes.
    keep: () => cut({ op: 'keep' }),
    // Disk `disk`'s map from the last report: {tracks, cut_sectors}, each
    // track's records in full.
    map: (disk) => report({ op: 'map', disk }),
    // d88info --json ARGS (--dump=WHAT, --find=TEXT, --text=SET) on the
    // image last reported on: {status, err, doc}.
    views: (args) => report({ op: 'views', args }),
    // d88put -C (the edited files) --disk DISK IMAGE OUTPUT on the image
    // kept, `edited` being {name: bytes}, `shown` {name: the user's name of
    // that file}: {status, both, files}, its words naming the files as
    // `shown` does.
    put: (edited, shown, disk, output) => cut({ op: 'put', edited, shown, disk, output }),
    // d88patch make --disk DISK from the image kept to `bytes`, the new image
    // named `name`, into `patch`: {status, both, files}.
    makePatch: (bytes, name, disk, patch) => cut({ op: 'make-patch', bytes, name, disk, patch }),
    // d88patch apply --disk DISK of the patch `bytes`, named `name`, to the
    // image kept, into `output`: {status, both, files}.
    applyPatch: (bytes, name, disk, output) => cut({ op: 'apply-patch', bytes, name, disk, output }),
    // d88diff IMAGE OTHER on the image kept and `bytes`, named `name`:
    // {text: its text run, doc: its --json document or null}.
    diff: (bytes, name) => cut({ op: 'diff', bytes, name }),
    // What the ZIP or gzip file `bytes` (an ArrayBuffer, handed over), named
    // `name`, holds (worker.js's unpack).
    unpack: (bytes, name) => cut({ op: 'unpack', bytes, name }, [bytes]),
    // d88conv --disk DISK of the image kept into `output`, whose extension
    // names the format: {status, both, files}.
    convert: (disk, output) => cut({ op: 'convert', disk, output }),
    // The files ({name: bytes}) in one ZIP, by fflate.
    zip: (files) => cut({ op: 'zip', files }),
  };
})();
