#!/usr/bin/python3
"""A folder reached as another PC reaches a file server's share.

    share_passthrough.py BACKING MOUNT [--delay SECONDS] [--away-while PATH]
                         [--read-only-while PATH] [--hold-reads-while PATH]
                         [--hang-while PATH] [--guard-main-thread-while PATH]

Mounts BACKING at MOUNT through FUSE, in the foreground until unmounted
(fusermount -u MOUNT). Like a client that numbers files itself (an SMB
mount without the server's inode numbers, some NAS shares), the mount
shows file numbers of its own, never the backing files'. Every call goes
through this Python process, so the share is slower than a kernel or C
pass-through, as a loaded file server is; --delay adds that many seconds
to each call that touches a file's data. While the file PATH exists the
share is gone, as a server that went down or a network cut: every call
fails (EIO). Once PATH goes the share is back, but a file opened before it
went stays lost (ESTALE), as a client that reconnected holds none of its
old handles: it must be opened again.

While the file given to --read-only-while exists the share is read-only,
as one the server's administrator made so: opening a file to write,
making, removing or renaming a file or folder and changing one by name
fail (EROFS); a file opened to write before goes on being written, its
handle granted already, as a kernel mount made read-only leaves it.

While the file given to --hold-reads-while exists it names a file of the
share and a range of its bytes ("NAME FROM TO", FROM included, TO not): a
read of those bytes waits until the file goes, as a server that never
answers, and the share writes PATH.held when it first holds one.

While the file given to --hang-while exists and is empty, the share hangs:
every call waits until the file goes, as a server or a network that stops
answering without failing (only the kernel's own letting go of a file,
which no program waits for, goes through). A file holding "OP NAME" arms
the hang instead: the first call OP (read, write, fsync, open, getattr...)
on the file NAME of the share (any letter case) empties it, so that call
and every one after it hang, and the share writes PATH.hung.

While the file given to --guard-main-thread-while exists it names a
program (its command name): a call made by the main thread of a process of
that name (the thread that shows its windows) is refused (EACCES) and
written to PATH.log as "OP PATH", one a line. The kernel then keeps no
names or attributes of the share's files (each look-up reaches the share),
so no such call passes unseen.

Record locks are the kernel's own on the mount: processes that all reach
the folder through one mount exclude each other, as PCs on one share do.
"""

import argparse
import errno
import os
import time

from fusepy import FUSE, FuseOSError, Operations, fuse_get_context


# Calls that only let go of what the client held: they go through while the
# share is gone, or the backing files would stay open for good.
LETTING_GO = ('release', 'releasedir', 'flush', 'destroy', 'init')
# Calls the kernel makes on its own, no program's thread waiting on them
# (the last close of a file is let go of in the background).
KERNELS_OWN = ('release', 'releasedir', 'destroy', 'init')

# Calls that change the share by name, refused while it is read-only.
CHANGING = ('create', 'mkdir', 'rmdir', 'unlink', 'rename', 'symlink', 'link', 'mknod', 'chmod', 'chown',
            'utimens')
WRITING = os.O_WRONLY | os.O_RDWR | os.O_TRUNC | os.O_APPEND | os.O_CREAT


def changes(op, args):
    """Whether call op with args changes the share other than through a
    handle opened to write before."""
    if op == 'open':
        return bool(args[0] & WRITING)
    if op == 'truncate':
        return len(args) < 2 or args[1] is None  # by name, not through a handle
    if op == 'access':
        return bool(args[0] & os.W_OK)
    return op in CHANGING


def main_thread_of(thread, program):
    """Whether thread (a kernel thread id) is the main thread of a process
    named program."""
    try:
        with open('/proc/%d/status' % thread) as status:
            fields = dict(line.split(':', 1) for line in status if ':' in line)
        return int(fields['Tgid']) == thread and fields['Name'].strip() == program
    except (OSError, KeyError, ValueError):
        return False


class Share(Operations):
    def __init__(self, backing, delay, away_while, read_only_while, hold_reads_while, hang_while=None,
                 guard_while=None):
        self.backing = os.path.realpath(backing)
        self.delay = delay
        self.away_while = away_while
        self.read_only_while = read_only_while
        self.hold_reads_while = hold_reads_while
        self.hang_while = hang_while
        self.guard_while = guard_while
        # Each time the share goes, a new connection follows it: a handle
        # is good in the connection it was opened in only.
        self.connection = 0
        self.away = False
        self.opened = {}

    def _path(self, path):
        return os.path.join(self.backing, path.lstrip('/'))

    def _wait(self):
        if self.delay:
            time.sleep(self.delay)

    def _held(self, path, size, offset):
        try:
            with open(self.hold_reads_while) as switch:
                name, start, end = switch.read().split()
            return path.lstrip('/').lower() == name.lower() and offset < int(end) and offset + size > int(start)
        except (OSError, ValueError):
            return False

    def _hold(self, path, size, offset):
        if not self.hold_reads_while:
            return
        told = False
        while self._held(path, size, offset):
            if not told:
                open(self.hold_reads_while + '.held', 'w').close()
                told = True
            time.sleep(0.02)

    def _hangs(self, op, path):
        """Whether call op on path hangs now: the hang is on, or this call
        sets it off."""
        try:
            with open(self.hang_while) as switch:
                armed = switch.read().split()
        except OSError:
            return False
        if not armed:
            return True
        if len(armed) != 2 or armed[0] != op or path.lstrip('/').lower() != armed[1].lower():
            return False
        with open(self.hang_while + '.new', 'w'):
            pass
        os.rename(self.hang_while + '.new', self.hang_while)
        open(self.hang_while + '.hung', 'w').close()
        return True

    def _hang(self, op, path):
        if not self.hang_while or op in KERNELS_OWN:
            return
        while self._hangs(op, path):
            time.sleep(0.02)

    def _guard(self, op, path):
        if not self.guard_while or op in KERNELS_OWN:
            return
        try:
            with open(self.guard_while) as switch:
                program = switch.read().strip()
        except OSError:
            return
        if program and main_thread_of(fuse_get_context()[2], program):
            with open(self.guard_while + '.log', 'a') as log:
                log.write('%s %s\n' % (op, path))
            raise FuseOSError(errno.EACCES)

    def __call__(self, op, path, *args):
        self._guard(op, path)
        self._hang(op, path)
        if self.away_while:
            away = os.path.exists(self.away_while)
            if away and not self.away:
                self.connection += 1
            self.away = away
            if away and op not in LETTING_GO:
                raise FuseOSError(errno.EIO)
        if self.read_only_while and os.path.exists(self.read_only_while) and changes(op, args):
            raise FuseOSError(errno.EROFS)
        try:
            return super().__call__(op, path, *args)
        except OSError as error:
            raise FuseOSError(error.errno or errno.EIO)

    def access(self, path, mode):
        if not os.access(self._path(path), mode):
            raise FuseOSError(errno.EACCES)

    def getattr(self, path, fh=None):
        status = os.lstat(self._path(path))
        # st_ino is left out: the mount numbers its files itself.
        return {key: getattr(status, key) for key in (
            'st_mode', 'st_nlink', 'st_uid', 'st_gid', 'st_size', 'st_atime', 'st_mtime', 'st_ctime')}

    def readdir(self, path, fh):
        return ['.', '..'] + os.listdir(self._path(path))

    def statfs(self, path):
        status = os.statvfs(self._path(path))
        return {key: getattr(status, key) for key in (
            'f_bavail', 'f_bfree', 'f_blocks', 'f_bsize', 'f_favail', 'f_ffree', 'f_files', 'f_flag',
            'f_frsize', 'f_namemax')}

    def chmod(self, path, mode):
        os.chmod(self._path(path), mode)

    def chown(self, path, uid, gid):
        os.chown(self._path(path), uid, gid)

    def utimens(self, path, times=None):
        os.utime(self._path(path), times)

    def mkdir(self, path, mode):
        os.mkdir(self._path(path), mode)

    def rmdir(self, path):
        os.rmdir(self._path(path))

    def unlink(self, path):
        os.unlink(self._path(path))

    def rename(self, old, new):
        os.rename(self._path(old), self._path(new))

    def symlink(self, target, source):
        os.symlink(source, self._path(target))

    def readlink(self, path):
        return os.readlink(self._path(path))

    def _opened(self, fh):
        self.opened[fh] = self.connection
        return fh

    def _handle(self, fh):
        if self.opened.get(fh) != self.connection:
            raise FuseOSError(errno.ESTALE)
        return fh

    def open(self, path, flags):
        return self._opened(os.open(self._path(path), flags))

    def create(self, path, mode, fi=None):
        return self._opened(os.open(self._path(path), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, mode))

    def read(self, path, size, offset, fh):
        self._wait()
        self._hold(path, size, offset)
        return os.pread(self._handle(fh), size, offset)

    def write(self, path, data, offset, fh):
        self._wait()
        return os.pwrite(self._handle(fh), data, offset)

    def truncate(self, path, length, fh=None):
        self._wait()
        if fh is None:
            os.truncate(self._path(path), length)
        else:
            os.ftruncate(self._handle(fh), length)

    def flush(self, path, fh):
        return 0

    def fsync(self, path, datasync, fh):
        self._wait()
        if datasync:
            os.fdatasync(self._handle(fh))
        else:
            os.fsync(self._handle(fh))

    def release(self, path, fh):
        self.opened.pop(fh, None)
        os.close(fh)


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument('backing')
    parser.add_argument('mount')
    parser.add_argument('--delay', type=float, default=0.0)
    parser.add_argument('--away-while')
    parser.add_argument('--read-only-while')
    parser.add_argument('--hold-reads-while')
    parser.add_argument('--hang-while')
    parser.add_argument('--guard-main-thread-while')
    arguments = parser.parse_args()
    # Without the kernel's page cache: a process that opens a file drops the
    # cached pages, and a read made while another process's write is still
    # on its way here fills them again with the bytes from before it, which
    # every later read is then served. A client of a real share reads from
    # the server while others hold locks on the file.
    share = Share(arguments.backing, arguments.delay, arguments.away_while, arguments.read_only_while,
                  arguments.hold_reads_while, arguments.hang_while, arguments.guard_main_thread_while)
    # Guarded, the kernel answers no look-up from what it kept of an earlier
    # one: every call of the guarded thread reaches the share.
    uncached = {'entry_timeout': 0, 'attr_timeout': 0, 'negative_timeout': 0} if arguments.guard_main_thread_while else {}
    FUSE(share, arguments.mount, foreground=True, nothreads=False, direct_io=True, **uncached)


if __name__ == '__main__':
    main()
