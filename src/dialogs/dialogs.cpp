// The dialogs library's anchor: keeps the library non-empty while its first dialog is built.
namespace tavoli {
void DialogsLibraryAnchor() {}
}  // namespace tavoli
