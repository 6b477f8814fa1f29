"""Certificates for the loopback peers that speak TLS, made with openssl.

make_server_certificate(folder, hosts, kind) makes a certificate authority
of its own (written to folder/ca.pem, for the client to trust) and a server
certificate signed by it, and returns the paths of the server's certificate
and key. hosts are the IP addresses and DNS names the certificate names.
kind is "good", "expired" (its validity ended a day before it began) or
"wrong-host" (it names only wrong.example.invalid).
"""
import ipaddress
import os
import subprocess


def _san(hosts):
    names = []
    for host in hosts:
        try:
            ipaddress.ip_address(host)
            names.append("IP:" + host)
        except ValueError:
            names.append("DNS:" + host)
    return ",".join(names)


def make_server_certificate(folder, hosts, kind="good"):
    def run(*args):
        subprocess.run(["openssl", *args], check=True, cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
        "-subj", "/CN=Loopback Test Authority", "-keyout", "ca.key", "-out", "ca.pem")
    run("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=loopback",
        "-keyout", "server.key", "-out", "server.csr")
    named = ["wrong.example.invalid"] if kind == "wrong-host" else hosts
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=" + _san(named) + "\n")
    days = "-1" if kind == "expired" else "2"
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-days", days, "-extfile", "server.ext", "-out", "server.pem")
    return os.path.join(folder, "server.pem"), os.path.join(folder, "server.key")
