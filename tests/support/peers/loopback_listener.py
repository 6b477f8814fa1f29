"""The stand-ins' listening side: a loopback port, printed for the test,
then serve(connection) on a thread of its own for each connection, until
the test kills the process."""
import socket
import threading


def serve_forever(serve):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(('127.0.0.1', 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    while True:
        plain, _ = listener.accept()
        threading.Thread(target=serve, args=(plain,), daemon=True).start()
