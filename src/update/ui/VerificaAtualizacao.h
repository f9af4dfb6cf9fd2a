#pragma once

namespace rzt::ui {

// The version check with its windows: the reachability probe and the
// download window (flag 1: the menu's "Checar nova versão"; 0: the silent
// check of start-up).
void VerificaAtualizacao(int flag);

} // namespace rzt::ui
