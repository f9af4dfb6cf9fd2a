#pragma once

// The maker's update server and what the program trusts from it. Each value
// is a setting of section [Atualizacao] of RZT.conf, with the program's own
// value when the setting is absent:
//
//   Servidor        base address, scheme and host without a trailing slash
//                   (https only)
//   CertificadosCA  a PEM file of further certificate authorities to trust
//                   (a company's own TLS inspection, a test server)
//   ChavePublica    the Ed25519 public key, in Base64, that signs releases

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace rzt::update {

inline const QString kProduto = QStringLiteral("RZT");
inline const QString kCaminho = QStringLiteral("/pub/rzt/");
inline const QString kArquivoVersao = QStringLiteral("versao.txt");
inline const QString kPacote = QStringLiteral("rzt.zip");
inline const QString kTabelaVersao = QStringLiteral("Versao");
// The detached signature sits beside the package, its name + this.
inline const QString kExtensaoAssinatura = QStringLiteral(".sig");

QString EnderecoDoServidor();
QString ArquivoDeCertificados();
// The 32 bytes of the public key; empty when the setting is not a valid key.
QByteArray ChavePublica();
QString ChavePublicaPadrao();

// base + path, the address of a file on the server.
QUrl EnderecoNoServidor(const QString& base, const QString& caminho);

} // namespace rzt::update
