#!/usr/bin/python3
"""A local SMTP server for the tests: 127.0.0.1 on a free port, printed on the first line.

Usage: smtpserver.py OUTDIR MODE USER PASSWORD CERT KEY [BEHAVIOUR]
MODE: starttls (STARTTLS offered and required before AUTH), implicit (TLS from the first byte)
or plain (no TLS at all). Each message received is written to OUTDIR as N.eml with N.json
holding the envelope (mail_from, rcpt_tos, mail_options). Like a strict server it refuses a
message line over 998 octets ("500 Line too long").
BEHAVIOUR: normal; silent-at-data (no answer to DATA); silent-after-data (the whole message
is taken and written, then no answer); silent-from:N (the same from the Nth message on);
refuse:ADDRESS (550 to that recipient); smtputf8
(SMTPUTF8 offered); size:N (messages over N octets refused, SIZE announced); drop-in-data
(the connection is reset after 64 KiB of the message); slow:N (the message is read at N
octets a second, as over a slow line); mute (the connection is taken and nothing is said);
limit:N (each transaction takes N recipients, the next one is answered "452 4.5.3 Too many
recipients", as large providers do; limit:N+refuse:ADDRESS does both); limit552:N (the same answered "552 5.5.3", the code RFC
821 gave); full:ADDRESS (that recipient refused
in a reply of two lines, "452-4.2.2 Mailbox full"); multiline (recipients taken in a reply of
two lines); logins:N (the right password is taken N times, then refused, as a server that
limits logins); busy (the greeting is "421 4.3.2 Service not available" and the connection closes); pause:S
(DATA is answered after S seconds).
Every transaction's envelope is also appended to OUTDIR/transactions.log, one JSON a line.
"""
import asyncio
import json
import os
import socket
import ssl
import sys
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword, SMTP

outdir, mode, user, password, cert, key = sys.argv[1:7]
behaviour = sys.argv[7] if len(sys.argv) > 7 else 'normal'
behaviours = behaviour.split('+')  # limit:N+refuse:ADDRESS: both at once
silent = any(b.startswith('silent') for b in behaviours)


def option(name):
    """The value of behaviour NAME:VALUE, or None."""
    for b in behaviours:
        if b.startswith(name + ':'):
            return b[len(name) + 1:]
    return None


class Handler:
    count = 0

    async def handle_DATA(self, server, session, envelope):
        Handler.count += 1
        base = os.path.join(outdir, str(Handler.count))
        with open(base + '.eml', 'wb') as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + '.json', 'w') as f:
            json.dump({'mail_from': envelope.mail_from, 'rcpt_tos': envelope.rcpt_tos,
                       'mail_options': envelope.mail_options}, f)
        with open(os.path.join(outdir, 'transactions.log'), 'a') as f:
            f.write(json.dumps(envelope.rcpt_tos) + '\n')
        if behaviour == 'silent-after-data' or (
                option('silent-from') and Handler.count >= int(option('silent-from'))):
            await asyncio.sleep(3600)
        return '250 OK'

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if option('refuse') == address:
            return '550 5.1.1 <%s>: Recipient address rejected: User unknown' % address
        if option('full') == address:
            return '452-4.2.2 Mailbox full\r\n452 4.2.2 Mailbox full'
        if option('limit') and len(envelope.rcpt_tos) >= int(option('limit')):
            return '452 4.5.3 Too many recipients'
        if option('limit552') and len(envelope.rcpt_tos) >= int(option('limit552')):
            return '552 5.5.3 Too many recipients'
        envelope.rcpt_tos.append(address)
        if 'multiline' in behaviours:
            return '250-Recipient ok\r\n250 OK'
        return '250 OK'


class SlowReader:
    """The server's reader, handing out the message at a slow line's pace."""

    def __init__(self, reader, rate):
        self.reader, self.rate, self.start, self.count = reader, rate, time.monotonic(), 0

    async def readuntil(self, separator=b'\n'):
        line = await self.reader.readuntil(separator)
        self.count += len(line)
        ahead = self.count / self.rate - (time.monotonic() - self.start)
        if ahead > 0:
            await asyncio.sleep(ahead)
        return line

    def __getattr__(self, name):
        return getattr(self.reader, name)


class Strict(SMTP):
    line_length_limit = 1000  # 998 octets and CR LF

    async def smtp_DATA(self, arg):
        if option('pause'):
            await asyncio.sleep(float(option('pause')))
        if behaviour == 'silent-at-data':
            await asyncio.sleep(3600)
        elif behaviour == 'drop-in-data':
            await self.push('354 End data with <CR><LF>.<CR><LF>')
            await self._reader.readexactly(64 * 1024)
            self.transport.abort()
        elif behaviour.startswith('slow:'):
            reader = self._reader
            self._reader = SlowReader(reader, int(behaviour[5:]))
            try:
                await SMTP.smtp_DATA(self, arg)
            finally:
                self._reader = reader
        else:
            await SMTP.smtp_DATA(self, arg)


class StrictController(Controller):
    def factory(self):
        return Strict(self.handler, **self.SMTP_kwargs)


logins = 0


def authenticator(server, session, envelope, mechanism, auth_data):
    global logins
    ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user \
        and auth_data.password.decode() == password
    logins += 1 if ok else 0
    if option('logins') and logins > int(option('logins')):
        ok = False
    return AuthResult(success=ok, handled=False)


def free_port():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port


if behaviour == 'busy':
    listener = socket.socket()
    listener.bind(('127.0.0.1', 0))
    listener.listen(16)

    def turn_away():
        while True:
            connection, _ = listener.accept()
            connection.sendall(b'421 4.3.2 Service not available\r\n')
            connection.close()

    threading.Thread(target=turn_away, daemon=True).start()
    print(listener.getsockname()[1], flush=True)
    sys.stdin.read()
    sys.exit(0)

if behaviour == 'mute':
    # The kernel takes connections on a listening socket that is never answered.
    listener = socket.socket()
    listener.bind(('127.0.0.1', 0))
    listener.listen(16)
    print(listener.getsockname()[1], flush=True)
    sys.stdin.read()
    sys.exit(0)

context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
port = free_port()
kwargs = dict(hostname='127.0.0.1', port=port, authenticator=authenticator,
              auth_require_tls=mode != 'plain', auth_exclude_mechanism=['CRAM-MD5'],
              enable_SMTPUTF8=behaviour == 'smtputf8')
if behaviour.startswith('size:'):
    kwargs.update(data_size_limit=int(behaviour[5:]))
if mode == 'starttls':
    kwargs.update(tls_context=context, require_starttls=True)
elif mode == 'implicit':
    kwargs.update(ssl_context=context)
else:
    kwargs.update(auth_require_tls=False)

controller = StrictController(Handler(), **kwargs)
controller.start()
if behaviour.startswith('slow:'):
    # A small window from the start, so that the client's bytes move at the line's pace
    # instead of waiting in the server's buffers.
    for listening in controller.server.sockets:
        listening.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8192)
print(port, flush=True)
try:
    sys.stdin.read()
finally:
    if silent:
        os._exit(0)  # a handler still asleep would hold the stop
    controller.stop()
