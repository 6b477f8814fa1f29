"""A loopback SMTP server for the tests of sending mail.

Usage: smtp_peer.py FOLDER [--user USER --password PASSWORD] [--no-starttls]
                    [--implicit-tls] [--refuse ADDRESS]... [--slow-data SECONDS]
                    [--bind ADDRESS] [--certificate KIND]

Makes a certificate authority of its own and a server certificate for
127.0.0.1 and localhost (and ADDRESS) signed by it (test_certificates.py;
KIND "good", "expired" or "wrong-host"), writes the authority to
FOLDER/ca.pem, listens on 127.0.0.1 (or ADDRESS) at a free port, prints the
port on the first line of its output and runs until it is killed.

By default it offers STARTTLS and takes no command but EHLO, STARTTLS and
QUIT before it. --no-starttls offers no TLS at all (and AUTH in clear);
--implicit-tls speaks TLS from the first byte. With --user the server asks
for a login and takes only that user and password. --refuse makes it refuse
that recipient with "550". --slow-data logs a message as soon as it has
come whole and answers it only after SECONDS.

Everything the clients did is appended to FOLDER/events.jsonl, one JSON
object a line, each with the number of its connection ("conn", from 1):
  {"event": "connect"} {"event": "starttls"} {"event": "auth"}
  {"event": "rcpt", "address": ...}
  {"event": "message", "mail_from": ..., "rcpt_tos": [...], "to": ...,
   "from": ..., "subject": ..., "content_type": ..., "charset": ...,
   "body": ..., "date": ...}
where subject, to and body are decoded as a mail reader decodes them, and
date is the Date header as email.utils reads it (ISO 8601 with its offset),
or "" when it does not read it.
"""
import argparse
import asyncio
import email
import email.header
import email.policy
import email.utils
import itertools
import json
import logging
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_certificates import make_server_certificate  # noqa: E402


def make_certificates(folder, hosts, kind):
    certfile, keyfile = make_server_certificate(folder, hosts, kind)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(certfile, keyfile)
    return context


class Log:
    def __init__(self, folder):
        self.path = os.path.join(folder, "events.jsonl")

    def write(self, conn, event, **fields):
        with open(self.path, "a", encoding="utf-8") as log:
            log.write(json.dumps({"conn": conn, "event": event, **fields}, ensure_ascii=False) + "\n")


def parsed_date(message):
    try:
        return email.utils.parsedate_to_datetime(message.get("Date", "")).isoformat()
    except (TypeError, ValueError):
        return ""


def decoded(message, name):
    value = message.get(name)
    return "" if value is None else str(email.header.make_header(email.header.decode_header(value)))


class Handler:
    def __init__(self, log, refused, slow_data):
        self.log = log
        self.refused = refused
        self.slow_data = slow_data

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address in self.refused:
            return "550 5.1.1 recipient refused"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content, policy=email.policy.compat32)
        payload = message.get_payload(decode=True) or b""
        charset = message.get_content_charset() or "us-ascii"
        self.log.write(server.number, "message", mail_from=envelope.mail_from,
                       rcpt_tos=envelope.rcpt_tos, to=decoded(message, "To"),
                       **{"from": decoded(message, "From")}, subject=decoded(message, "Subject"),
                       content_type=message.get_content_type(), charset=charset,
                       body=payload.decode(charset), date=parsed_date(message))
        if self.slow_data:
            await asyncio.sleep(self.slow_data)
        return "250 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--no-starttls", action="store_true")
    parser.add_argument("--implicit-tls", action="store_true")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--slow-data", type=float, default=0)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--certificate", default="good")
    args = parser.parse_args()
    # The server's own notes (a login offered in clear, deprecations) are
    # what the tests check for themselves.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)

    hosts = ["127.0.0.1", "localhost"] + ([args.bind] if args.bind != "127.0.0.1" else [])
    context = make_certificates(args.folder, hosts, args.certificate)
    log = Log(args.folder)
    handler = Handler(log, set(args.refuse), args.slow_data)
    numbers = itertools.count(1)

    def authenticate(server, session, envelope, mechanism, data):
        ok = isinstance(data, LoginPassword) and data.login.decode() == args.user \
            and data.password.decode() == args.password
        return AuthResult(success=ok, handled=False)

    class LoggingSMTP(SMTP):
        def connection_made(self, transport):
            if self.transport is None:
                self.number = next(numbers)
                log.write(self.number, "connect")
            super().connection_made(transport)

        async def smtp_STARTTLS(self, arg):
            log.write(self.number, "starttls")
            await super().smtp_STARTTLS(arg)

        async def smtp_AUTH(self, arg):
            log.write(self.number, "auth")
            await super().smtp_AUTH(arg)

        async def smtp_RCPT(self, arg):
            log.write(self.number, "rcpt", address=arg)
            await super().smtp_RCPT(arg)

    starttls = not args.no_starttls and not args.implicit_tls

    def factory():
        return LoggingSMTP(handler, hostname="localhost",
                           tls_context=context if starttls else None,
                           require_starttls=starttls,
                           auth_required=args.user is not None,
                           auth_require_tls=starttls,
                           authenticator=authenticate)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        factory, args.bind, 0, ssl=context if args.implicit_tls else None))
    print(server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    sys.exit(main())
