#!/usr/bin/python3
"""Prints a JSON summary of a received message (N.eml, N.json): envelope, decoded headers,
the plain and HTML bodies, and each attachment's name and size.

Usage: readmail.py FILE.eml
"""
import json
import sys
from email import policy
from email.parser import BytesParser

path = sys.argv[1]
with open(path, 'rb') as f:
    message = BytesParser(policy=policy.default).parse(f)
with open(path[:-4] + '.json') as f:
    envelope = json.load(f)

summary = {'envelope': envelope, 'subject': str(message['subject']),
           'from': str(message['from']), 'reply_to': str(message['reply-to'] or ''),
           'to': str(message['to']), 'attachments': []}
for part in message.walk():
    if part.is_multipart():
        continue
    if part.get_filename():
        summary['attachments'].append({'name': part.get_filename(),
                                       'size': len(part.get_payload(decode=True))})
    elif part.get_content_type() == 'text/plain':
        summary['text'] = part.get_content()
    elif part.get_content_type() == 'text/html':
        summary['html'] = part.get_content()
print(json.dumps(summary))
