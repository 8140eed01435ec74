#!/usr/bin/python3
"""A mail server on 127.0.0.1 for the mail tests, on Debian's aiosmtpd.

    smtp_server.py FOLDER

Makes a CA and a server certificate for localhost in FOLDER with openssl
(and forged chains, each with a throwaway key), starts its servers on free
ports and prints one JSON line with the ports, the CA file and a folder that
stands in for the system's CAs (the test CA alone) once they listen. It logs every AUTH command and every message
taken (its bytes in FOLDER/message-N.eml), one JSON object a line with the
time it came ("at", seconds on a monotonic clock), to FOLDER/events.jsonl. It runs until stdin
closes or it gets SIGTERM.

Servers:
  starttls  port 587-style: STARTTLS required before AUTH, AUTH required; offers SMTPUTF8
  tls       port 465-style: TLS from the first byte, AUTH required; no SMTPUTF8
  silent    accepts connections and never says a word
  trickle   greets a byte every half second, never ending the line
  endless   a greeting line that never ends
  endless tls   the same over TLS, with the test CA's certificate
  closed    a port where nothing listens
  chains    for each chain of certificates made by make_certificates, a starttls
            and a tls server that present it (their events name the server
            "starttls CHAIN" or "tls CHAIN")

The account is ana / skrivnost. A recipient whose mailbox is "nikogar" is
refused with 550, and one whose mailbox is "zaseden" with 450 (each refusal
logged); a message to "padec" is read whole and then the connection is
dropped without an answer. The first message to "zastoj" is taken (and
logged) but never answered, as when a client is killed before the answer.
For trying again later: an address whose mailbox is "dvakrat" is refused
with 451 twice and then taken; the first message to an address whose
mailbox is "prekinjen" loses its connection in the middle of DATA, after
its header (logged with its Message-Id), and later ones are taken.
"""

import asyncio
import collections
import email.parser
import json
import os
import socket
import ssl
import subprocess
import sys
import time

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

USER, PASSWORD = b"ana", b"skrivnost"


EC_KEY = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
CA_EXTENSIONS = "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n"
SERVER_EXTENSIONS = "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
# A forger copies names, never keys: no key identifier points at the key that really signed.
FORGED_EXTENSIONS = SERVER_EXTENSIONS + "subjectKeyIdentifier=none\nauthorityKeyIdentifier=none\n"


class Certificates:
    """Keys and certificates made with openssl in one folder, each NAME.key and NAME.pem."""

    def __init__(self, folder):
        self.folder, self.serial = folder, 1

    def path(self, name):
        return os.path.join(self.folder, name)

    def run(self, *args):
        subprocess.run(["openssl", *args], cwd=self.folder, check=True, capture_output=True)

    def root(self, name, subject):
        self.run("req", "-x509", *EC_KEY, "-keyout", name + ".key", "-out", name + ".pem", "-days", "2",
                 "-subj", "/CN=" + subject, "-addext", "basicConstraints=critical,CA:TRUE",
                 "-addext", "keyUsage=critical,keyCertSign,cRLSign")

    def issued(self, name, subject, issuer, extensions):
        """NAME's certificate signed with ISSUER's key, naming ISSUER's subject as its issuer."""
        self.run("req", *EC_KEY, "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + subject)
        with open(self.path(name + ".ext"), "w") as ext:
            ext.write(extensions)
        self.serial += 1
        self.run("x509", "-req", "-in", name + ".csr", "-CA", issuer + ".pem", "-CAkey", issuer + ".key",
                 "-set_serial", str(self.serial), "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext")

    def chain(self, leaf, *sent_after):
        """A server's context that sends LEAF and then the certificates SENT_AFTER."""
        path = self.path(leaf + ".chain.pem")
        with open(path, "w") as chain:
            for name in (leaf, *sent_after):
                with open(self.path(name + ".pem")) as one:
                    chain.write(one.read())
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(path, self.path(leaf + ".key"))
        return context


def make_certificates(folder):
    """The test CA's server certificate, and the chains of CHAINS below."""
    made = Certificates(folder)
    made.root("ca", "lumora test CA")
    made.issued("server", "localhost", "ca", SERVER_EXTENSIONS)
    made.issued("intermediate", "lumora test intermediate", "ca", CA_EXTENSIONS)
    made.issued("via-intermediate", "localhost", "intermediate", SERVER_EXTENSIONS)
    made.issued("elsewhere", "mail.example.org", "ca", "subjectAltName=DNS:mail.example.org\n")
    # Impostors: the names of the CA and the intermediate on keys of the forger's own.
    made.root("fake-ca", "lumora test CA")
    made.root("fake-intermediate", "lumora test intermediate")
    made.issued("forged-by-root-name", "localhost", "fake-ca", FORGED_EXTENSIONS)
    made.issued("forged-by-intermediate-name", "localhost", "fake-intermediate", FORGED_EXTENSIONS)
    # A certificate the CA gave a mere server, used as if it were a CA.
    made.issued("not-a-ca", "lumora test server", "ca", SERVER_EXTENSIONS)
    made.issued("signed-by-not-a-ca", "localhost", "not-a-ca", SERVER_EXTENSIONS)

    system = os.path.join(folder, "system-cas")  # a stand-in for the system's trust store: the test CA alone
    os.makedirs(system)
    with open(made.path("ca.pem")) as ca, open(os.path.join(system, "ca.pem"), "w") as copy:
        copy.write(ca.read())
    chains = {
        "valid": made.chain("server"),
        "valid via an intermediate": made.chain("via-intermediate", "intermediate"),
        "another host's": made.chain("elsewhere", "ca"),
        "naming the CA, signed by another key": made.chain("forged-by-root-name", "ca"),
        "naming the intermediate, signed by another key": made.chain("forged-by-intermediate-name", "intermediate", "ca"),
        "signed by a certificate that is no CA": made.chain("signed-by-not-a-ca", "not-a-ca", "ca"),
    }
    return chains["valid"], chains, system


class Events:
    def __init__(self, path):
        self.file = open(path, "a", buffering=1)

    def write(self, **event):
        self.file.write(json.dumps(dict(event, at=time.monotonic())) + "\n")


def mailbox(address):
    return address.split("@")[0]


class LoggingSMTP(SMTP):
    """Logs each AUTH command before it is handled, and drops the first DATA to "prekinjen" halfway."""

    dropped = set()  # the addresses whose first message lost its connection

    def __init__(self, handler, events, server, **kwargs):
        super().__init__(handler, **kwargs)
        self.events, self.server_name = events, server

    async def smtp_AUTH(self, arg):
        self.events.write(event="AUTH", server=self.server_name, mechanism=(arg or "").split(" ")[0])
        return await super().smtp_AUTH(arg)

    async def smtp_DATA(self, arg):
        first = [r for r in self.envelope.rcpt_tos if mailbox(r) == "prekinjen" and r not in LoggingSMTP.dropped]
        if not first or arg:
            return await super().smtp_DATA(arg)
        LoggingSMTP.dropped.update(first)
        await self.push("354 End data with <CR><LF>.<CR><LF>")
        header = b""
        while not header.endswith(b"\r\n\r\n"):
            header += await self._reader.readuntil(b"\r\n")
        message_id = email.parser.BytesHeaderParser().parsebytes(header).get("Message-Id")
        self.events.write(event="dropped", server=self.server_name, rcpt_tos=first, message_id=message_id)
        self.transport.abort()
        await asyncio.sleep(1)  # cancelled as the connection goes: the rest of the message is never read as commands


class Handler:
    taken = 0  # messages taken by every server together
    stalled = False  # the first message to "zastoj" has been taken without an answer
    refused = collections.Counter()  # of each address, the times it was refused

    def __init__(self, events, server, folder):
        self.events, self.server_name, self.folder = events, server, folder

    def refusal(self, address):
        """The reply that refuses the recipient, or None for one taken."""
        if mailbox(address) == "nikogar":
            return "550 5.1.1 nikogar: no such mailbox"
        if mailbox(address) == "zaseden":
            return "450 4.2.1 zaseden: mailbox busy, try again later"
        if mailbox(address) == "dvakrat" and Handler.refused[address] < 2:
            return "451 4.3.0 dvakrat: try again later"
        return None

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        reply = self.refusal(address)
        if reply:
            Handler.refused[address] += 1
            self.events.write(event="refused", server=self.server_name, rcpt=address, reply=reply)
            return reply
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if any(mailbox(r) == "padec" for r in envelope.rcpt_tos):
            self.events.write(event="dropped", server=self.server_name)
            server.transport.abort()
            return "421 never seen"
        Handler.taken += 1
        path = os.path.join(self.folder, "message-%d.eml" % Handler.taken)
        with open(path, "wb") as message:
            message.write(envelope.original_content)
        self.events.write(event="message", server=self.server_name, mail_from=envelope.mail_from,
                          rcpt_tos=envelope.rcpt_tos, path=path)
        if not Handler.stalled and any(mailbox(r) == "zastoj" for r in envelope.rcpt_tos):
            Handler.stalled = True
            await asyncio.sleep(3600)
        return "250 2.0.0 taken"


class Silent(asyncio.Protocol):
    """Logs each connection and never says a word."""

    def __init__(self, events):
        self.events = events

    def connection_made(self, transport):
        self.events.write(event="connection", server="silent")


def gone(reader, writer):
    """Whether the client has closed its end (an SSL transport may not say so itself)."""
    return writer.is_closing() or reader.at_eof() or reader.exception() is not None


async def trickle(reader, writer):
    """Greets one byte at a time, half a second apart, and never ends the line."""
    while not gone(reader, writer):
        writer.write(b"2")
        await asyncio.sleep(0.5)
    writer.close()


class EndlessGreeting(asyncio.Protocol):
    """A greeting line that never ends, as fast as the client takes it (at most 300 MB)."""

    def connection_made(self, transport):
        self.transport, self.chunks_left, self.paused, self.lost = transport, 300 * 16, False, False
        transport.write(b"220 ")
        self.resume_writing()

    def pause_writing(self):
        self.paused = True

    def resume_writing(self):
        self.paused = False
        while not (self.paused or self.lost) and self.chunks_left > 0:
            self.chunks_left -= 1
            self.transport.write(b"x" * 65536)

    def connection_lost(self, exc):
        self.lost = True


def authenticator(server, session, envelope, mechanism, data):
    ok = isinstance(data, LoginPassword) and data.login == USER and data.password == PASSWORD
    return AuthResult(success=ok, handled=False)


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


async def main(folder):
    context, chains, system_cas = make_certificates(folder)
    events = Events(os.path.join(folder, "events.jsonl"))
    loop = asyncio.get_running_loop()

    def smtp(name, **kwargs):
        return lambda: LoggingSMTP(Handler(events, name, folder), events, name, hostname="localhost",
                                   authenticator=authenticator, auth_required=True, **kwargs)

    starttls = await loop.create_server(
        smtp("starttls", tls_context=context, require_starttls=True, enable_SMTPUTF8=True), "127.0.0.1", 0)
    tls = await loop.create_server(smtp("tls", auth_require_tls=False), "127.0.0.1", 0, ssl=context)
    silent = await loop.create_server(lambda: Silent(events), "127.0.0.1", 0)
    trickling = await asyncio.start_server(trickle, "127.0.0.1", 0)
    endless = await loop.create_server(EndlessGreeting, "127.0.0.1", 0)
    endless_tls = await loop.create_server(EndlessGreeting, "127.0.0.1", 0, ssl=context)

    port = lambda server: server.sockets[0].getsockname()[1]
    chain_ports = {}
    for chain, chain_context in chains.items():
        chain_starttls = await loop.create_server(
            smtp("starttls " + chain, tls_context=chain_context, require_starttls=True), "127.0.0.1", 0)
        chain_tls = await loop.create_server(smtp("tls " + chain, auth_require_tls=False), "127.0.0.1", 0,
                                             ssl=chain_context)
        chain_ports[chain] = {"starttls": port(chain_starttls), "tls": port(chain_tls)}
    print(json.dumps({"starttls": port(starttls), "tls": port(tls), "silent": port(silent), "closed": closed_port(),
                      "trickle": port(trickling), "endless": port(endless), "endless tls": port(endless_tls),
                      "chains": chain_ports, "ca": os.path.join(folder, "ca.pem"), "system_cas": system_cas,
                      "events": os.path.join(folder, "events.jsonl")}),
          flush=True)

    # Until the test closes our stdin (or ends us).
    stdin_closed = asyncio.Event()
    loop.add_reader(sys.stdin.fileno(), lambda: sys.stdin.buffer.read1(4096) or stdin_closed.set())
    await stdin_closed.wait()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1]))
