#!/usr/bin/python3
"""A folder reached as another PC reaches a file server's share.

    share_passthrough.py BACKING MOUNT [--delay SECONDS]

Mounts BACKING at MOUNT through FUSE, in the foreground until unmounted
(fusermount -u MOUNT). Like a client that numbers files itself (an SMB
mount without the server's inode numbers, some NAS shares), the mount
shows file numbers of its own, never the backing files'. Every call goes
through this Python process, so the share is slower than a kernel or C
pass-through, as a loaded file server is; --delay adds that many seconds
to each call that touches a file's data.

Record locks are the kernel's own on the mount: processes that all reach
the folder through one mount exclude each other, as PCs on one share do.
"""

import errno
import os
import sys
import time

from fusepy import FUSE, FuseOSError, Operations


class Share(Operations):
    def __init__(self, backing, delay):
        self.backing = os.path.realpath(backing)
        self.delay = delay

    def _path(self, path):
        return os.path.join(self.backing, path.lstrip('/'))

    def _wait(self):
        if self.delay:
            time.sleep(self.delay)

    def __call__(self, op, path, *args):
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

    def open(self, path, flags):
        return os.open(self._path(path), flags)

    def create(self, path, mode, fi=None):
        return os.open(self._path(path), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, mode)

    def read(self, path, size, offset, fh):
        self._wait()
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        self._wait()
        return os.pwrite(fh, data, offset)

    def truncate(self, path, length, fh=None):
        self._wait()
        if fh is None:
            os.truncate(self._path(path), length)
        else:
            os.ftruncate(fh, length)

    def flush(self, path, fh):
        return 0

    def fsync(self, path, datasync, fh):
        self._wait()
        if datasync:
            os.fdatasync(fh)
        else:
            os.fsync(fh)

    def release(self, path, fh):
        os.close(fh)


def main(argv):
    if len(argv) not in (3, 5) or (len(argv) == 5 and argv[3] != '--delay'):
        sys.exit(__doc__)
    delay = float(argv[4]) if len(argv) == 5 else 0.0
    FUSE(Share(argv[1], delay), argv[2], foreground=True, nothreads=False)


if __name__ == '__main__':
    main(sys.argv)
