// The page's worker: runs the tools' WebAssembly builds away from the page,
// so that it stays responsive while they work. Each run gets a fresh instance of its
// module (d88cut keeps its image and buffer in globals, and a program's
// static state must not leak from one run into the next), made from a
// module compiled once. The files go in and out through the instance's
// in-memory file system; standard output and error are taken byte by byte.
'use strict';

const D88Runner = (() => {
  const factories = { cut: D88cutModule, info: D88infoModule, put: D88putModule, map: D88mapModule };
  const compiled = {};
  let hashing = null;

  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // Compiles every module and makes d88info's hashers; the page is ready then.
  async function prepare() {
    const names = Object.keys(factories);
    await Promise.all(names.map(async (name) => {
      compiled[name] = await WebAssembly.compile(fflate.inflateSync(fromBase64(D88_WASM[name])));
    }));
    hashing = await d88Hashing(hashwasm);
  }

  // Runs tool `name` with `args` in /work, holding `inputs` ({path: bytes},
  // paths relative to /work); gives its status, its output and error bytes,
  // and every file it leaves in /work that was not an input ({name: bytes}).
  async function run(name, args, inputs) {
    const out = [];
    const err = [];
    const both = [];  // the two streams in the order the bytes came
    let status = null;
    const instance = await factories[name]({
      noInitialRun: true,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled[name], imports).then((made) => receive(made));
        return {};
      },
      d88Hashing: hashing,
      stdin: () => null,
      stdout: (byte) => { if (byte !== null) { out.push(byte); both.push(byte); } },
      stderr: (byte) => { if (byte !== null) { err.push(byte); both.push(byte); } },
      print: () => {},
      printErr: () => {},
      onExit: (code) => { status = code; },
      quit: (code, error) => { throw error; },
    });
    const fs = instance.FS;
    fs.mkdir('/work');
    fs.chdir('/work');
    for (const [file, bytes] of Object.entries(inputs)) {
      const slash = file.lastIndexOf('/');
      if (slash > 0) fs.mkdirTree(`/work/${file.slice(0, slash)}`);
      fs.writeFile(file, bytes);
    }
    const returned = instance.callMain(args);
    if (status === null) status = returned;
    const files = {};
    for (const file of fs.readdir('/work')) {
      if (file === '.' || file === '..' || file in inputs) continue;
      if (fs.isDir(fs.stat(file).mode)) continue;
      files[file] = fs.readFile(file);
    }
    return {
      status, out: Uint8Array.from(out), err: Uint8Array.from(err), both: Uint8Array.from(both), files,
    };
  }

  return { prepare, run };
})();

// Requests from the page (worker_client.js): {id, op, ...}; each answered
// with {id, result} or {id, error}.
self.onmessage = async (event) => {
  const { id, op } = event.data;
  try {
    let result;
    if (op === 'prepare') {
      result = await D88Runner.prepare();
    } else if (op === 'run') {
      result = await D88Runner.run(event.data.name, event.data.args, event.data.inputs);
    } else if (op === 'zip') {
      result = fflate.zipSync(event.data.files, { level: 6 });
    } else {
      throw new Error(`no such request: ${op}`);
    }
    self.postMessage({ id, result });
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
};
