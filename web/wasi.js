// The WASI (preview 1) calls the nine programs import, for a program run in a Worker: standard
// output and standard error go to the page as bytes, and a read of standard input waits until
// the page has bytes typed for it, in either of the worker's two ways (worker.js). Descriptors 0,
// 1 and 2 are a terminal; there are no others, and no environment variables.

const SUCCESS = 0;
const EBADF = 8;
const ENOTSUP = 58;
const ESPIPE = 70;

const CHARACTER_DEVICE = 2;
const RIGHT_FD_READ = 1n << 1n;
const RIGHT_FD_WRITE = 1n << 6n;
const RIGHT_POLL_FD_READWRITE = 1n << 27n;

const EVENTTYPE_FD_READ = 1;
const EVENTTYPE_FD_WRITE = 2;
const SUBSCRIPTION_SIZE = 48;
const EVENT_SIZE = 32;

// The program called proc_exit: thrown through the module's frames to end its run.
export class ProcessExit extends Error {
  constructor(status) {
    super(`exit status ${status}`);
    this.status = status;
  }
}

// The import object of a module whose memory the function memory() gives once it is
// instantiated. io.write(fd, bytes) takes output; io.read(size) gives at most size bytes of
// input, none at the end of the input, or a promise of them. With a promise, fd_read gives a
// promise of its result too, for a caller that suspends the module until it settles.
export function wasiImports(memory, io) {
  const view = () => new DataView(memory().buffer);
  const bytes = () => new Uint8Array(memory().buffer);

  // The iovec array at iovs as [address, length] pairs.
  const iovecs = (iovs, count) =>
    Array.from({ length: count }, (_, i) => [
      view().getUint32(iovs + 8 * i, true),
      view().getUint32(iovs + 8 * i + 4, true),
    ]);

  return {
    fd_write(fd, iovs, count, written) {
      if (fd !== 1 && fd !== 2) return EBADF;
      let total = 0;
      for (const [address, length] of iovecs(iovs, count)) {
        if (length === 0) continue;
        io.write(fd, bytes().slice(address, address + length));
        total += length;
      }
      view().setUint32(written, total, true);
      return SUCCESS;
    },

    fd_read(fd, iovs, count, read) {
      if (fd !== 0) return EBADF;
      const buffers = iovecs(iovs, count);
      const room = buffers.reduce((sum, [, length]) => sum + length, 0);
      const store = (got) => {
        let done = 0;
        for (const [address, length] of buffers) {
          if (done === got.length) break;
          const piece = got.subarray(done, done + length);
          bytes().set(piece, address);
          done += piece.length;
        }
        view().setUint32(read, done, true);
        return SUCCESS;
      };
      const got = room === 0 ? new Uint8Array(0) : io.read(room);
      return got instanceof Promise ? got.then(store) : store(got);
    },

    // A read of the terminal waits in fd_read itself, so every descriptor is ready at once.
    poll_oneoff(subscriptions, events, count, stored) {
      for (let i = 0; i < count; ++i) {
        const subscription = subscriptions + SUBSCRIPTION_SIZE * i;
        const type = view().getUint8(subscription + 8);
        const fd = view().getUint32(subscription + 16, true);
        if (type !== EVENTTYPE_FD_READ && type !== EVENTTYPE_FD_WRITE) return ENOTSUP;
        const event = events + EVENT_SIZE * i;
        bytes().fill(0, event, event + EVENT_SIZE);
        view().setBigUint64(event, view().getBigUint64(subscription, true), true);
        view().setUint16(event + 8, fd <= 2 ? SUCCESS : EBADF, true);
        view().setUint8(event + 10, type);
        view().setBigUint64(event + 16, 1n, true);
      }
      view().setUint32(stored, count, true);
      return SUCCESS;
    },

    fd_fdstat_get(fd, stat) {
      if (fd > 2) return EBADF;
      const rights = (fd === 0 ? RIGHT_FD_READ : RIGHT_FD_WRITE) | RIGHT_POLL_FD_READWRITE;
      bytes().fill(0, stat, stat + 24);
      view().setUint8(stat, CHARACTER_DEVICE);
      view().setBigUint64(stat + 8, rights, true);
      return SUCCESS;
    },

    fd_seek(fd) {
      return fd <= 2 ? ESPIPE : EBADF;
    },

    fd_close(fd) {
      return fd <= 2 ? SUCCESS : EBADF;
    },

    // The programs need no environment variables: the environment is empty.
    environ_sizes_get(count, size) {
      view().setUint32(count, 0, true);
      view().setUint32(size, 0, true);
      return SUCCESS;
    },

    environ_get() {
      return SUCCESS;
    },

    proc_exit(status) {
      throw new ProcessExit(status);
    },
  };
}
