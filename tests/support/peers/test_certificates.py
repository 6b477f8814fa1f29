"""Certificates for the loopback peers that speak TLS, made with openssl.

make_server_certificate(folder, hosts, kind) makes a certificate authority
of its own (written to folder/ca.pem, for the client to trust) and a server
certificate signed by it, and returns the paths of the server's certificate
and key. hosts are the IP addresses and DNS names the certificate names.
kind is "good", "expired" (its validity ended a day before it began),
"not-yet-valid" (its validity begins tomorrow) or "wrong-host" (it names
only wrong.example.invalid).
"""
import datetime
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
    if kind == "not-yet-valid":
        _sign_from_tomorrow(folder)
    else:
        days = "-1" if kind == "expired" else "2"
        run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-days", days, "-extfile", "server.ext", "-out", "server.pem")
    return os.path.join(folder, "server.pem"), os.path.join(folder, "server.key")


def _sign_from_tomorrow(folder):
    """Signs folder/server.csr with the authority as server.pem, valid from
    tomorrow for two days (openssl's x509 command cannot start a validity
    later than now)."""
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization

    def read(name):
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()

    authority = x509.load_pem_x509_certificate(read("ca.pem"))
    key = serialization.load_pem_private_key(read("ca.key"), password=None)
    request = x509.load_pem_x509_csr(read("server.csr"))
    names = read("server.ext").decode().split("=", 1)[1].strip().split(",")
    alternatives = [x509.IPAddress(ipaddress.ip_address(n[3:])) if n.startswith("IP:") else x509.DNSName(n[4:])
                    for n in names]
    tomorrow = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(days=1)
    certificate = (x509.CertificateBuilder()
                   .subject_name(request.subject).issuer_name(authority.subject)
                   .public_key(request.public_key()).serial_number(x509.random_serial_number())
                   .not_valid_before(tomorrow).not_valid_after(tomorrow + datetime.timedelta(days=2))
                   .add_extension(x509.SubjectAlternativeName(alternatives), critical=False)
                   .sign(key, hashes.SHA256()))
    with open(os.path.join(folder, "server.pem"), "wb") as f:
        f.write(certificate.public_bytes(serialization.Encoding.PEM))
