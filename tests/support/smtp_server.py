#!/usr/bin/python3
"""A mail server on 127.0.0.1 for the mail tests, on Debian's aiosmtpd.

    smtp_server.py FOLDER

Makes a CA and a server certificate for localhost in FOLDER with openssl,
starts its servers on free ports and prints one JSON line with the ports and
the CA file once they listen. It logs every AUTH command and every message
taken (its bytes in FOLDER/message-N.eml), one JSON object a line, to
FOLDER/events.jsonl. It runs until stdin
closes or it gets SIGTERM.

Servers:
  starttls  port 587-style: STARTTLS required before AUTH, AUTH required; offers SMTPUTF8
  tls       port 465-style: TLS from the first byte, AUTH required; no SMTPUTF8
  silent    accepts connections and never says a word
  closed    a port where nothing listens

The account is ana / skrivnost. A recipient whose mailbox is "nikogar" is
refused with 550; a message to "padec" is read whole and then the connection
is dropped without an answer. The first message to "zastoj" is taken (and
logged) but never answered, as when a client is killed before the answer.
"""

import asyncio
import json
import os
import socket
import ssl
import subprocess
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

USER, PASSWORD = b"ana", b"skrivnost"


def make_certificates(folder):
    def run(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True, capture_output=True)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=lumora test CA",
        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-out", "server.pem", "-days", "2", "-extfile", "server.ext")
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    return context


class Events:
    def __init__(self, path):
        self.file = open(path, "a", buffering=1)

    def write(self, **event):
        self.file.write(json.dumps(event) + "\n")


class LoggingSMTP(SMTP):
    """Logs each AUTH command before it is handled."""

    def __init__(self, handler, events, server, **kwargs):
        super().__init__(handler, **kwargs)
        self.events, self.server_name = events, server

    async def smtp_AUTH(self, arg):
        self.events.write(event="AUTH", server=self.server_name, mechanism=(arg or "").split(" ")[0])
        return await super().smtp_AUTH(arg)


class Handler:
    taken = 0  # messages taken by every server together
    stalled = False  # the first message to "zastoj" has been taken without an answer

    def __init__(self, events, server, folder):
        self.events, self.server_name, self.folder = events, server, folder

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.split("@")[0] == "nikogar":
            return "550 5.1.1 nikogar: no such mailbox"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if any(r.split("@")[0] == "padec" for r in envelope.rcpt_tos):
            self.events.write(event="dropped", server=self.server_name)
            server.transport.abort()
            return "421 never seen"
        Handler.taken += 1
        path = os.path.join(self.folder, "message-%d.eml" % Handler.taken)
        with open(path, "wb") as message:
            message.write(envelope.original_content)
        self.events.write(event="message", server=self.server_name, mail_from=envelope.mail_from,
                          rcpt_tos=envelope.rcpt_tos, path=path)
        if not Handler.stalled and any(r.split("@")[0] == "zastoj" for r in envelope.rcpt_tos):
            Handler.stalled = True
            await asyncio.sleep(3600)
        return "250 2.0.0 taken"


def authenticator(server, session, envelope, mechanism, data):
    ok = isinstance(data, LoginPassword) and data.login == USER and data.password == PASSWORD
    return AuthResult(success=ok, handled=False)


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


async def main(folder):
    context = make_certificates(folder)
    events = Events(os.path.join(folder, "events.jsonl"))
    loop = asyncio.get_running_loop()

    def smtp(name, **kwargs):
        return lambda: LoggingSMTP(Handler(events, name, folder), events, name, hostname="localhost",
                                   authenticator=authenticator, auth_required=True, **kwargs)

    starttls = await loop.create_server(
        smtp("starttls", tls_context=context, require_starttls=True, enable_SMTPUTF8=True), "127.0.0.1", 0)
    tls = await loop.create_server(smtp("tls", auth_require_tls=False), "127.0.0.1", 0, ssl=context)
    silent = await loop.create_server(asyncio.Protocol, "127.0.0.1", 0)

    port = lambda server: server.sockets[0].getsockname()[1]
    print(json.dumps({"starttls": port(starttls), "tls": port(tls), "silent": port(silent), "closed": closed_port(),
                      "ca": os.path.join(folder, "ca.pem"), "events": os.path.join(folder, "events.jsonl")}),
          flush=True)

    # Until the test closes our stdin (or ends us).
    stdin_closed = asyncio.Event()
    loop.add_reader(sys.stdin.fileno(), lambda: sys.stdin.buffer.read1(4096) or stdin_closed.set())
    await stdin_closed.wait()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1]))
