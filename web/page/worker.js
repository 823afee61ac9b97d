// The page's worker: runs the tools' WebAssembly builds away from the page,
// so that it stays responsive while they work. The page starts two of these,
// one for d88info and one for d88cut, d88put, d88patch, d88diff and d88conv,
// so that an image's report and its cut are made at once.
//
// Each run gets a fresh instance of its module (d88cut keeps its image and
// buffer in globals, and a program's static state must not leak from one run
// into the next), made from a module compiled once. The files go in and out
// through the instance's in-memory file system; standard output and error
// are taken write by write.
//
// The user's image is /work/NAME, the run's working directory, under the
// name it was given, so that every word of a tool names it as the user knows
// it; every name is handed over where it cannot be read as an option. What
// the page adds lives outside /work (the edited files in /edited), so that
// no image name can meet it; d88put's words name them as the user does.
'use strict';

const D88Runner = (() => {
  const factories = {
    cut: D88cutModule, info: D88infoModule, put: D88putModule, patch: D88patchModule, diff: D88diffModule,
    conv: D88convModule, ls: D88lsModule, get: D88getModule,
  };
  // The table every run but d88cut's and d88conv's takes (--table NAME), or
  // null for the game's: {name, bytes}.
  let table = null;
  const tableTools = ['info', 'put', 'patch', 'diff', 'ls', 'get'];
  // Where the table lies: in /work under its own name, so that a tool's
  // words name it as the user does, unless the image has that name or no
  // file can carry it.
  const tablePath = (image) => (['', '.', '..', image.name].includes(table.name) ? `/tables/${table.name}` : table.name);
  const compiled = {};
  let hashing = null;

  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // Compiles the modules of `tools`, and the hashers of d88info and d88patch
  // when one of them is among them.
  async function prepare(tools) {
    await Promise.all(tools.map(async (name) => {
      compiled[name] = await WebAssembly.compile(fflate.inflateSync(fromBase64(D88_WASM[name])));
    }));
    if (tools.some((t) => ['info', 'patch', 'ls', 'get'].includes(t))) hashing = await d88Hashing(hashwasm);
  }

  // Runs tool `name` with `args` in /work, holding the image `name` there
  // and `extra` files elsewhere ({absolute path: bytes}). Gives its status,
  // its output and error bytes, every file it leaves in `folder` (made
  // for it; /work by default) other than the image and the table as they
  // were given ({name: bytes}), and each file it moved into place
  // there, in order ([{name, bytes}], with `keepMoved`): a tool that writes
  // one name twice leaves only the last. `ms`: how long it all took, the instance made.
  // The chunks as one array of bytes.
  function joined(chunks) {
    const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  async function run(name, tableless, image, extra = {}, keepMoved = false, folder = '/work') {
    const started = performance.now();
    let args = tableless;
    let tableFile = null;
    if (table && tableTools.includes(name)) {
      tableFile = tablePath(image);
      // d88patch takes its options after make or apply.
      const at = name === 'patch' ? 1 : 0;
      args = [...tableless.slice(0, at), '--table', tableFile, ...tableless.slice(at)];
    }
    const out = [];
    const err = [];
    const both = [];  // the two streams' writes in the order they came
    let status = null;
    const instance = await factories[name]({
      noInitialRun: true,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled[name], imports).then((made) => receive(made));
        return {};
      },
      d88Hashing: hashing,
      // The streams' devices; their writes are taken whole below.
      stdin: () => null,
      stdout: () => {},
      stderr: () => {},
      print: () => {},
      printErr: () => {},
      onExit: (code) => { status = code; },
      quit: (code, error) => { throw error; },
    });
    const fs = instance.FS;
    // Each write of standard output and error as it comes, not byte by byte
    // as the devices take them: d88info --map writes megabytes.
    for (const [fd, chunks] of [[1, out], [2, err]]) {
      const stream = fs.getStream(fd);
      stream.stream_ops = {
        ...stream.stream_ops,
        write: (_, buffer, offset, length) => {
          const chunk = new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length).slice();
          chunks.push(chunk);
          both.push(chunk);
          return length;
        },
      };
    }
    fs.mkdir('/work');
    fs.chdir('/work');
    // The file system takes the bytes as they are, not a copy: no tool
    // writes its inputs, and a run's instance is gone when it ends.
    fs.writeFile(image.name, image.bytes, { canOwn: true });
    const given = fs.stat(image.name).ino;
    let tableIno = null;
    if (tableFile) {
      if (tableFile.startsWith('/')) fs.mkdirTree('/tables');
      fs.writeFile(tableFile, table.bytes);
      tableIno = fs.stat(tableFile).ino;
    }
    for (const [file, bytes] of Object.entries(extra)) {
      fs.mkdirTree(file.slice(0, file.lastIndexOf('/')));
      fs.writeFile(file, bytes, { canOwn: true });
    }
    if (folder !== '/work') fs.mkdirTree(folder);
    const moved = [];
    const rename = fs.rename;
    fs.rename = (from, to) => {
      rename.call(fs, from, to);
      const target = fs.lookupPath(to).path;
      if (keepMoved && target.lastIndexOf('/') === '/work'.length && target.startsWith('/work/')) {
        moved.push({ name: target.slice('/work/'.length), bytes: fs.readFile(to) });
      }
    };
    // A module that aborts (out of memory, say) ends the run with no status:
    // `stopped` says so, and what the tool wrote until then is kept.
    let stopped = false;
    try {
      const returned = instance.callMain(args);
      if (status === null) status = returned;
    } catch (error) {
      if (status === null) stopped = true;
    }
    const files = {};
    for (const file of fs.readdir(folder)) {
      if (file === '.' || file === '..') continue;
      const stat = fs.stat(`${folder}/${file}`);
      if (fs.isDir(stat.mode) || stat.ino === given || stat.ino === tableIno) continue;
      files[file] = fs.readFile(`${folder}/${file}`);
    }
    return {
      status, stopped, out: joined(out), err: joined(err), both: joined(both), files, moved, ms: performance.now() - started,
    };
  }

  // Takes `given` ({name, bytes}, or null for the game's) as the table of
  // the runs that follow.
  function useTable(given) { table = given; }

  return { prepare, run, useTable, tableFile: (image) => (table ? tablePath(image) : null) };
})();

// What d88info said of the last image: the report without the maps, which
// stay here until the page draws a disk.
const D88Report = (() => {
  let records = [];
  let maps = {};  // by disk index: {tracks, cut_sectors}
  let last = null;  // the image read, for its bytes' views
  const utf8 = new TextDecoder();

  // d88info --map on the image; {status, err, report}.
  async function read(image) {
    records = [];
    maps = {};
    last = image;
    const run = await D88Runner.run('info', ['--map', '--', image.name], image);
    if (run.stopped) {
      return { status: null, err: new TextEncoder().encode('d88info stopped before it finished its report here') };
    }
    if (run.status !== 0) return { status: run.status, err: run.err };
    const started = performance.now();
    const report = JSON.parse(utf8.decode(run.out));
    records = report.map.records;
    delete report.map.records;
    for (const disk of report.disks) {
      if (disk.map) maps[disk.index] = disk.map;
      delete disk.map;
    }
    return { status: 0, err: run.err, report, ms: { run: run.ms, parse: performance.now() - started } };
  }

  // Disk `index`'s map with its tracks' records given in full.
  function map(index) {
    const disk = maps[index];
    if (!disk) return null;
    return {
      tracks: disk.tracks.map((track) => ({ ...track, records: track.records.map((i) => records[i]) })),
      cut_sectors: disk.cut_sectors,
    };
  }

  // d88info --json with `args` (--dump=WHAT, --find=TEXT, --text=SET) on
  // the image last read: {status, err, doc}, doc being its JSON document,
  // null when it wrote none (a usage error).
  async function views(args) {
    if (!last) return null;
    const run = await D88Runner.run('info', ['--json', ...args, '--', last.name], last);
    if (run.stopped) {
      return { status: null, err: 'd88info could not finish here: it stopped before its end, and what it wrote is not shown.', doc: null };
    }
    return { status: run.status, err: utf8.decode(run.err), doc: run.out.length ? JSON.parse(utf8.decode(run.out)) : null };
  }

  return { read, map, views };
})();

// The image last cut, and the one the put-back step takes: the page keeps
// an image only once d88info has found it a D88 image.
let lastCut = null;
let opened = null;

// The folder the edited files are put in for d88put.
const editedFolder = '/edited';
// The folder d88get writes a file system's files into: its own, so that no
// name from a disk's directory can meet the image's or the table's.
const gotFolder = '/got';

// d88put's words with the page's folder taken out: each edited file as the
// user named it (`shown`: {name d88put reads: the user's}), the folder as
// what it holds.
function inUsersNames(bytes, shown) {
  let text = new TextDecoder().decode(bytes);
  for (const [name, user] of Object.entries(shown)) text = text.split(`${editedFolder}/${name}`).join(user);
  return new TextEncoder().encode(text.split(editedFolder).join('the edited files'));
}

// The name an image unpacked from `path` goes by: the path's last part, or
// image.d88 where that can name no file.
function imageName(path) {
  const last = path.slice(path.lastIndexOf('/') + 1);
  return ['', '.', '..'].includes(last) ? 'image.d88' : last;
}

// What a ZIP or a gzip file (`bytes`, named `name`) holds: {kind: 'zip',
// entries: [{name, bytes}]} (its files, folders left out, each by its
// image name), {kind: 'gzip', name, bytes}, or {kind: null} when it is
// neither, by its first bytes.
function unpack(bytes, name) {
  if (bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b && bytes[2] === 0x03 && bytes[3] === 0x04) {
    const files = fflate.unzipSync(bytes);
    const entries = Object.entries(files).filter(([path]) => !path.endsWith('/'))
      .map(([path, data]) => ({ name: imageName(path), bytes: data }));
    return { kind: 'zip', entries };
  }
  if (bytes.length >= 2 && bytes[0] === 0x1f && bytes[1] === 0x8b) {
    return { kind: 'gzip', name: imageName(name.replace(/\.gz$/i, '')), bytes: fflate.gunzipSync(bytes) };
  }
  return { kind: null };
}

// The image of a request: its bytes as given, or, for a request `packed`
// (a ZIP or gzip file), the one image it holds: {name, bytes}; {choice:
// [{name, bytes}]} when it holds none or several. Each worker unpacks its
// own copy, so that opening a ZIP costs one inflate, in both at once.
function requestImage(request) {
  const bytes = new Uint8Array(request.bytes);
  if (!request.packed) return { name: request.name, bytes };
  const got = unpack(bytes, request.name);
  if (got.kind === 'gzip') return { name: got.name, bytes: got.bytes };
  if (got.kind === 'zip' && got.entries.length === 1) return got.entries[0];
  return { choice: got.entries || [] };
}

// The buffers of `result` (of request `op`) that go to the page without a
// copy: the files a run wrote, or what was unpacked. Never the image kept.
function handedOver(op, result) {
  let arrays = [];
  if (op === 'unpack') arrays = (result.entries || [result]).map((e) => e.bytes);
  else if (op === 'filesystems') arrays = Object.values(result.gets).flatMap((got) => Object.values(got.files));
  else if (result && Array.isArray(result.choice)) arrays = result.choice.map((e) => e.bytes);
  else if (result && result.files && result.moved) arrays = [...Object.values(result.files), ...result.moved.map((m) => m.bytes)];
  return [...new Set(arrays.filter((a) => a && a.buffer instanceof ArrayBuffer).map((a) => a.buffer))];
}

// Requests from the page (client.js): {id, op, ...}; each answered with
// {id, result} or {id, error}.
self.onmessage = async (event) => {
  const { id, op } = event.data;
  const request = event.data;
  try {
    let result;
    if (op === 'prepare') {
      result = await D88Runner.prepare(request.tools);
    } else if (op === 'report') {
      const image = requestImage(request);
      result = image.choice ? { choice: true } : await D88Report.read(image);
    } else if (op === 'map') {
      result = D88Report.map(request.disk);
    } else if (op === 'views') {
      result = await D88Report.views(request.args);
    } else if (op === 'cut') {
      const image = requestImage(request);
      if (image.choice) {
        result = { choice: image.choice };
      } else {
        lastCut = image;
        // d88cut takes exactly one argument, never an option.
        result = await D88Runner.run('cut', [lastCut.name], lastCut, {}, true);
        result.image = { name: image.name, size: image.bytes.length };
      }
    } else if (op === 'keep') {
      opened = lastCut;
    } else if (op === 'put') {
      const edited = {};
      for (const [name, bytes] of Object.entries(request.edited)) edited[`${editedFolder}/${name}`] = bytes;
      const args = ['-C', editedFolder, '--disk', String(request.disk), '--', opened.name, request.output];
      result = await D88Runner.run('put', args, opened, edited);
      result.both = inUsersNames(result.both, request.shown);
      result.err = inUsersNames(result.err, request.shown);
    } else if (op === 'make-patch') {
      // d88patch make from the image kept to the new one beside it.
      const made = `/work/${request.name}`;
      const args = ['make', '--disk', String(request.disk), '--', opened.name, request.name, request.patch];
      result = await D88Runner.run('patch', args, opened, { [made]: request.bytes });
    } else if (op === 'apply-patch') {
      // The patch beside the image kept, or in a folder of its own when it
      // has a name the run uses.
      const taken = [opened.name, request.output].includes(request.name);
      const patch = taken ? `/patches/${request.name}` : request.name;
      const args = ['apply', '--disk', String(request.disk), '--', patch, opened.name, request.output];
      result = await D88Runner.run('patch', args, opened, { [taken ? patch : `/work/${patch}`]: request.bytes });
    } else if (op === 'diff') {
      // d88diff of the image kept against `bytes`, as text and as JSON; the
      // second image beside the first, or in a folder of its own when it has
      // the first one's name.
      const other = request.name === opened.name ? `compared/${request.name}` : request.name;
      const extra = { [`/work/${other}`]: request.bytes };
      const text = await D88Runner.run('diff', ['--', opened.name, other], opened, extra);
      const json = await D88Runner.run('diff', ['--json', '--', opened.name, other], opened, extra);
      result = { text, doc: json.out.length && !json.stopped ? JSON.parse(new TextDecoder().decode(json.out)) : null };
    } else if (op === 'table') {
      D88Runner.useTable(request.table ? { name: request.table.name, bytes: new Uint8Array(request.table.bytes) } : null);
    } else if (op === 'check-table') {
      // d88ls reads the table whole before the image: run on the image kept,
      // or on an empty one when none is. The table is refused when its first
      // line names the table: "d88ls: game.toml:3:5: ...".
      const image = opened || { name: 'nothing.d88', bytes: new Uint8Array(0) };
      const run = await D88Runner.run('ls', ['--json', '--', image.name], image);
      const line = new TextDecoder().decode(run.err).split('\n')[0];
      result = { refused: run.status !== 0 && line.startsWith(`d88ls: ${D88Runner.tableFile(image)}:`), line };
    } else if (op === 'get') {
      // d88get --disk DISK of the image kept: the table's files, each only
      // when it reads whole.
      result = await D88Runner.run('get', ['--disk', String(request.disk), '--', opened.name], opened);
    } else if (op === 'filesystems') {
      // d88ls --json of the image kept, and for each disk it lists by its own
      // file system, d88get --disk N of it: the files that read whole.
      const listed = await D88Runner.run('ls', ['--json', '--', opened.name], opened);
      const ok = listed.status === 0 && !listed.stopped;
      const doc = ok ? JSON.parse(new TextDecoder().decode(listed.out)) : null;
      const gets = {};
      for (const disk of doc ? doc.disks.filter((d) => d.filesystem) : []) {
        const args = ['-C', gotFolder, '--disk', String(disk.index), '--', opened.name];
        gets[disk.index] = await D88Runner.run('get', args, opened, {}, false, gotFolder);
      }
      result = { status: listed.status, stopped: listed.stopped, err: listed.err, doc, gets };
    } else if (op === 'unpack') {
      result = unpack(new Uint8Array(request.bytes), request.name);
    } else if (op === 'convert') {
      // d88conv takes its INPUT's format from the name: a D88 image named
      // otherwise is given it with .d88 added.
      const input = /\.d88$/i.test(opened.name) ? opened : { name: `${opened.name}.d88`, bytes: opened.bytes };
      const args = ['--disk', String(request.disk), '--', input.name, request.output];
      result = await D88Runner.run('conv', args, input);
    } else if (op === 'zip') {
      result = fflate.zipSync(request.files, { level: 6 });
    } else {
      throw new Error(`no such request: ${op}`);
    }
    // What a run wrote and what was unpacked is handed over, not copied.
    self.postMessage({ id, result }, handedOver(op, result));
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
};
