#include "QuorvelCore/Strings/Charts.h"

#include <array>

#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::Strings::Charts {

namespace {

struct CategoryName {
    int64_t genre;
    const char* en;
    const char* fr;
};

constexpr std::array<CategoryName, 27> categories = {{
    {6000, "Business", "Économie et entreprise"},
    {6001, "Weather", "Météo"},
    {6002, "Utilities", "Utilitaires"},
    {6003, "Travel", "Voyages"},
    {6004, "Sports", "Sports"},
    {6005, "Social Networking", "Réseaux sociaux"},
    {6006, "Reference", "Référence"},
    {6007, "Productivity", "Productivité"},
    {6008, "Photo & Video", "Photo et vidéo"},
    {6009, "News", "Actualités"},
    {6010, "Navigation", "Navigation"},
    {6011, "Music", "Musique"},
    {6012, "Lifestyle", "Style de vie"},
    {6013, "Health & Fitness", "Forme et santé"},
    {6014, "Games", "Jeux"},
    {6015, "Finance", "Finance"},
    {6016, "Entertainment", "Divertissement"},
    {6017, "Education", "Éducation"},
    {6018, "Books", "Livres"},
    {6020, "Medical", "Médecine"},
    {6021, "Magazines & Newspapers", "Magazines et journaux"},
    {6022, "Catalogs", "Catalogues"},
    {6023, "Food & Drink", "Cuisine et boissons"},
    {6024, "Shopping", "Shopping"},
    {6025, "Stickers", "Autocollants"},
    {6026, "Developer Tools", "Outils de développement"},
    {6027, "Graphics & Design", "Graphisme et design"},
}};

}  // namespace

std::string category(int64_t genre, const std::optional<std::string>& fallback) {
    for (const CategoryName& name : categories)
        if (name.genre == genre)
            return pick(name.en, name.fr);
    if (fallback)
        return *fallback;
    return pick("Its category", "Sa catégorie");
}

}  // namespace quorvel::Strings::Charts
