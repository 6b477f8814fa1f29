#!/usr/bin/python3
"""A stand-in for the e-tax web service (SOAP 1.1, document/literal) on
loopback, for the tests of the e-tax link.

  etax_peer.py RECORD_DIR SCRIPT_JSON

Takes POSTs to /TI.asmx and checks each one as the service would: the
content type, the SOAPAction ("<namespace><operation>" in double quotes, the
namespace being "http://<Host>/"), the body element in that namespace, its
children in the operation's parameter order with CERTKEY first, and an
invoice's properties in their order. A request that breaks a rule gets a
SOAP fault "peer: ..." and is noted in RECORD_DIR/violations.txt.

Every request is recorded as one JSON line in RECORD_DIR/requests.jsonl:
{"op": name, "args": {parameter: text, or for an invoice a nested object
whose line items are a list}}.

SCRIPT_JSON maps an operation to its answers: a list is taken one entry per
call (then the default), anything else answers every call. An answer is a
text (the result), {"fault": text}, {"status": code} (an HTTP error without a
fault), {"hang": seconds} (answers nothing for that long), {"wait": seconds,
"then": answer} (answers that answer after that long), {"fields": {name:
text}} (a structured result, such as a TaxInvoiceState), {"empty": true} (an
empty result: no object) or {"by": parameter, "answers": {value: answer}}
(the answer for the request's value of that parameter; a value not listed
takes the default). Defaults:
CheckMgtNumIsExists "2", GetErrString "ERR" + the code, others "1".

With "ledger": true in SCRIPT_JSON the peer keeps the invoices it holds,
as the service does, and writes RECORD_DIR/ledger.jsonl, one JSON line per
registration or withdrawal it made ({"op": "regist" or "delete", "key",
"total": the invoice's TotalAmount}): RegistTaxInvoice registers under the
invoicer's MgtNum ("1"; "-31000" for a key in use), CheckMgtNumIsExists
answers "1" for a key in use and "2" for a free one, GetTaxInvoiceState the
state 1000 of a held invoice and -26005 (no such invoice) otherwise (with
"withdrawnState": a state, that state for a withdrawn one), DeleteTaxInvoice
withdraws a held invoice ("1"; "-32000" for one it does not hold, noted as
"delete-nothing"); a registration's line keeps the invoice's SerialNum as
"serial". The service keeps each member's invoices apart: every call
finds only the keys registered under its CorpNum. A scripted answer to
GetTaxInvoiceState or CheckMgtNumIsExists
takes the place of the ledger's. With "journal": a
data folder, a registration or a withdrawal is refused "-99800" unless the
folder's request journal holds its row (its management key), Sending, when
it arrives; the ledger line then says "unjournaled": true. In that
mode a scripted answer {"drop": seconds} makes the operation act, then
answer nothing for that long and close the connection, and {"lose":
seconds} makes it answer nothing without acting.
Prints its port, then serves until killed.
"""
import http.server
import journal_rows
import json
import pathlib
import sys
import threading
import time
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

ENV = 'http://schemas.xmlsoap.org/soap/envelope/'

OPERATIONS = {
    'RegistTaxInvoice': ['CorpNum', 'Invoice'],
    'GetTaxInvoiceState': ['CorpNum', 'MgtKey'],
    'DeleteTaxInvoice': ['CorpNum', 'MgtKey'],
    'UpdateTaxInvoice': ['CorpNum', 'Invoice'],
    'AttachFileByFTP': ['CorpNum', 'MgtKey', 'FileName', 'DisplayFileName'],
    'CheckMgtNumIsExists': ['CorpNum', 'MgtKey'],
    'GetErrString': ['ErrCode'],
    'GetCertificateExpireDate': ['CorpNum'],
    'GetBaroBillURL': ['CorpNum', 'ID', 'PWD', 'TOGO'],
    'GetCertificateRegistURL': ['CorpNum', 'ID', 'PWD'],
    'GetJicInRegistURL': ['CorpNum', 'UserID', 'PWD'],
    'CheckCorpIsMember': ['CorpNum', 'CheckCorpNum'],
    'GetBalanceCostAmount': ['CorpNum'],
    'GetLoginURL': ['CorpNum', 'ID', 'PWD'],
    'RegistCorp': ['CorpNum', 'CorpName', 'CEOName', 'BizType', 'BizClass', 'PostNum', 'Addr1', 'Addr2',
                   'MemberName', 'JuminNum', 'ID', 'PWD', 'Grade', 'TEL', 'HP', 'Email'],
    'UpdateCorpInfo': ['CorpNum', 'CorpName', 'CEOName', 'BizType', 'BizClass', 'PostNum', 'Addr1', 'Addr2'],
    'UpdateUserInfo': ['CorpNum', 'ID', 'MemberName', 'JuminNum', 'TEL', 'HP', 'Email', 'Grade'],
    'UpdateUserPWD': ['CorpNum', 'ID', 'newPWD'],
    'GetChargeUnitCost': ['CorpNum', 'ChargeCode'],
    'GetCashChargeURL': ['CorpNum', 'ID', 'PWD'],
}
PARTY = ['ContactID', 'CorpNum', 'MgtNum', 'CorpName', 'TaxRegID', 'CEOName', 'Addr', 'BizClass',
         'BizType', 'ContactName', 'TEL', 'HP', 'Email']
ITEM = ['PurchaseExpiry', 'Name', 'Information', 'ChargeableUnit', 'UnitPrice', 'Amount', 'Tax',
        'Description']
INVOICE = ['InvoiceKey', 'InvoicerParty', 'InvoiceeParty', 'InvoiceeASPEmail', 'IssueDirection',
           'TaxInvoiceType', 'TaxType', 'TaxCalcType', 'PurposeType', 'ModifyCode', 'Kwon', 'Ho',
           'SerialNum', 'Cash', 'ChkBill', 'Note', 'Credit', 'WriteDate', 'AmountTotal', 'TaxTotal',
           'TotalAmount', 'Remark1', 'Remark2', 'Remark3', 'TaxInvoiceTradeLineItems']

record_dir = pathlib.Path(sys.argv[1])
script = json.loads(pathlib.Path(sys.argv[2]).read_text(encoding='utf-8'))
lock = threading.Lock()
ledger = script.pop('ledger', False)
journal = script.pop('journal', None)
withdrawn_state = script.pop('withdrawnState', None)
withdrawn = set()  # keys withdrawn, for withdrawnState


def journaled(key):
    return journal is None or key in [row_key.split('|')[0] for _, _, row_key
                                      in journal_rows.sending_rows(journal, 'ETAX')]
held = {}  # (business number, key) -> invoice total, for the invoices the service holds


def ledger_answer(op, args):
    """What the service holding its invoices answers (see "ledger")."""
    with lock:
        if op == 'RegistTaxInvoice':
            invoice = args['Invoice']
            key = invoice['InvoicerParty']['MgtNum']
            corp = args['CorpNum']
            if not journaled(key):
                line = {'op': 'regist', 'key': key, 'total': invoice['TotalAmount'], 'unjournaled': True}
                with open(record_dir / 'ledger.jsonl', 'a', encoding='utf-8') as out:
                    out.write(json.dumps(line, ensure_ascii=False) + '\n')
                return '-99800'
            if (corp, key) in held:
                return '-31000'
            held[(corp, key)] = invoice['TotalAmount']
            line = {'op': 'regist', 'key': key, 'total': invoice['TotalAmount'], 'serial': invoice.get('SerialNum', ''),
                    'corp': corp, 'supplier': invoice['InvoicerParty']['CorpNum']}
        elif op == 'DeleteTaxInvoice':
            key = args['MgtKey']
            if not journaled(key):
                line = {'op': 'delete', 'key': key, 'total': '', 'unjournaled': True}
                with open(record_dir / 'ledger.jsonl', 'a', encoding='utf-8') as out:
                    out.write(json.dumps(line, ensure_ascii=False) + '\n')
                return '-99800'
            if (args['CorpNum'], key) not in held:
                with open(record_dir / 'ledger.jsonl', 'a', encoding='utf-8') as out:
                    out.write(json.dumps({'op': 'delete-nothing', 'key': key}, ensure_ascii=False) + '\n')
                return '-32000'
            withdrawn.add(key)
            line = {'op': 'delete', 'key': key, 'total': held.pop((args['CorpNum'], key))}
        elif op == 'CheckMgtNumIsExists':
            return '1' if (args['CorpNum'], args['MgtKey']) in held else '2'
        elif op == 'GetTaxInvoiceState':
            state = '1000' if (args['CorpNum'], args['MgtKey']) in held else '-26005'
            if args['MgtKey'] in withdrawn and withdrawn_state is not None:
                state = str(withdrawn_state)
            return {'fields': {'BarobillState': state}}
        else:
            return None
        with open(record_dir / 'ledger.jsonl', 'a', encoding='utf-8') as out:
            out.write(json.dumps(line, ensure_ascii=False) + '\n')
        return '1'


class Broken(Exception):
    pass


def local(tag, ns):
    if not tag.startswith('{%s}' % ns):
        raise Broken('%s is not in %s' % (tag, ns))
    return tag[len(ns) + 2:]


def children(element, ns, names, where):
    got = [local(child.tag, ns) for child in element]
    if got != names:
        raise Broken('%s: %s instead of %s' % (where, got, names))
    return list(element)


def read_invoice(element, ns):
    invoice = {}
    for name, child in zip(INVOICE, children(element, ns, INVOICE, 'Invoice')):
        if name in ('InvoicerParty', 'InvoiceeParty'):
            invoice[name] = {n: c.text or '' for n, c in zip(PARTY, children(child, ns, PARTY, name))}
        elif name == 'TaxInvoiceTradeLineItems':
            items = []
            for item in child:
                if local(item.tag, ns) != 'TaxInvoiceTradeLineItem':
                    raise Broken('line item named %s' % item.tag)
                items.append({n: c.text or '' for n, c in zip(ITEM, children(item, ns, ITEM, 'item'))})
            invoice[name] = items
        else:
            invoice[name] = child.text or ''
    return invoice


def scripted_answer(op, args):
    """The answer the script plans for this call, or None."""
    with lock:
        planned = script.get(op)
        if isinstance(planned, list):
            answer = planned.pop(0) if planned else None
        else:
            answer = planned
    if isinstance(answer, dict) and 'by' in answer:
        answer = answer['answers'].get(args.get(answer['by'], ''))
    return answer


def default_answer(op, args):
    if op == 'CheckMgtNumIsExists':
        return '2'
    if op == 'GetErrString':
        return 'ERR' + args['ErrCode']
    return '1'


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def send(self, status, body):
        data = body.encode('utf-8')
        self.send_response(status)
        self.send_header('Content-Type', 'text/xml; charset=utf-8')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def fault(self, text):
        self.send(500, '<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>'
                       '<soap:Fault><faultcode>soap:Server</faultcode><faultstring>%s</faultstring>'
                       '</soap:Fault></soap:Body></soap:Envelope>' % (ENV, text))

    def check(self, body):
        if self.path != '/TI.asmx':
            raise Broken('path ' + self.path)
        if self.headers.get('Content-Type') != 'text/xml; charset=utf-8':
            raise Broken('content type ' + str(self.headers.get('Content-Type')))
        ns = 'http://%s/' % self.headers['Host']
        envelope = ET.fromstring(body)
        if envelope.tag != '{%s}Envelope' % ENV:
            raise Broken('no envelope')
        [soap_body] = [c for c in envelope if c.tag == '{%s}Body' % ENV]
        [request] = list(soap_body)
        op = local(request.tag, ns)
        if self.headers.get('SOAPAction') != '"%s%s"' % (ns, op):
            raise Broken('SOAPAction ' + str(self.headers.get('SOAPAction')))
        if op not in OPERATIONS:
            raise Broken('operation ' + op)
        names = ['CERTKEY'] + OPERATIONS[op]
        args = {}
        for name, child in zip(names, children(request, ns, names, op)):
            args[name] = read_invoice(child, ns) if name == 'Invoice' else (child.text or '')
        return op, args

    def do_POST(self):
        body = self.rfile.read(int(self.headers['Content-Length']))
        try:
            op, args = self.check(body)
        except (Broken, ET.ParseError, ValueError) as error:
            with lock, open(record_dir / 'violations.txt', 'a', encoding='utf-8') as out:
                out.write('%s\n' % error)
            self.fault('peer: %s' % error)
            return
        with lock, open(record_dir / 'requests.jsonl', 'a', encoding='utf-8') as out:
            out.write(json.dumps({'op': op, 'args': args}, ensure_ascii=False) + '\n')
        planned = scripted_answer(op, args)
        if isinstance(planned, dict) and 'wait' in planned:
            time.sleep(planned['wait'])
            planned = planned.get('then')
        answer = planned if planned is not None else default_answer(op, args)
        if ledger:
            if isinstance(answer, dict) and 'lose' in answer:
                time.sleep(answer['lose'])
                self.close_connection = True
                return
            acted = ledger_answer(op, args)
            if isinstance(answer, dict) and 'drop' in answer:
                time.sleep(answer['drop'])
                self.close_connection = True
                return
            asking = op in ('GetTaxInvoiceState', 'CheckMgtNumIsExists')
            if acted is not None and not (asking and planned is not None):
                answer = acted
        if isinstance(answer, dict) and 'hang' in answer:
            time.sleep(answer['hang'])
            return
        if isinstance(answer, dict) and 'fault' in answer:
            self.fault(answer['fault'])
            return
        if isinstance(answer, dict) and 'status' in answer:
            self.send(answer['status'], 'error')
            return
        if isinstance(answer, dict) and 'fields' in answer:
            answer = ''.join('<%s>%s</%s>' % (name, escape(str(value)), name)
                             for name, value in answer['fields'].items())
        elif isinstance(answer, dict) and 'empty' in answer:
            answer = ''
        else:
            answer = escape(str(answer))
        self.send(200, '<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s"><soap:Body>'
                       '<%sResponse xmlns="%s"><%sResult>%s</%sResult></%sResponse></soap:Body>'
                       '</soap:Envelope>' % (ENV, op, 'http://%s/' % self.headers['Host'], op, answer, op, op))

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
