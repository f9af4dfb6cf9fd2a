#pragma once

// The maker's contact points. Each is a setting of section [Contato] in
// RZT.conf, with the program's own value when the setting is absent.

#include <QString>

namespace rzt {

struct Contato
{
    static QString empresa();     // Empresa
    static QString site();        // Site: home page
    static QString email();       // Email: the maker's address
    static QString chat();        // Chat: support-chat page
    static QString telefones();   // Telefones
    static QString suporte();     // Suporte: mailbox that receives backups
    static QString cliente();     // Cliente: customer name for the backup mail (empty: first station)
};

// The program that F9 starts: [Programas] Calculadora, or the first of the
// desktop calculators found in PATH; empty when there is none.
QString calculadora();

} // namespace rzt
